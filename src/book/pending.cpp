// Placeholder until the opening book lands.
#include "book/book.h"

void CreateBook() {}
void FreeBook() {}
void LoadBooks() {}
bool ChooseBookMove() { return false; }
