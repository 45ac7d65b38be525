// book.h: the guide and main opening books and the weighted choice of a book move.
// (The book module extends this header with TBook and BookRecord.)
#pragma once

void CreateBook();
void FreeBook();
void LoadBooks();       // guide book, then main book, from the names in force
bool ChooseBookMove();  // true: RootBest holds the book move
