// book_probe.cpp: `tarnwick book probe` lists the book entries the engine would choose among.
#include <cstdint>
#include <cstdio>
#include <string>

#include "book/book.h"
#include "position/notation.h"
#include "tools/book_tool.h"
#include "tools/tools.h"

// Shows what a book offers for one position, with the range in which each entry's score can fall.
// The engine is prepared first because that sets the initial position, which an optional FEN then
// replaces. The file is checked as a book before LoadBook fills the guide table, and the scan
// compares each slot with the position's key.
int BookProbe(int argc, char** argv) {
    if (argc < 1) return ShowBookUsage(stderr);
    PrepareBookEngine();
    if (argc > 1 && !SetUpFenArguments(argc, argv, 1, "book probe")) return 2;
    std::FILE* file = std::fopen(argv[0], "rb");
    if (!file) {
        std::fprintf(stderr, "book probe: cannot open %s\n", argv[0]);
        return 1;
    }
    const std::string notABook = NotABook(file);
    std::fclose(file);
    if (!notABook.empty()) {
        std::fprintf(stderr, "book probe: %s is not a book: %s\n", argv[0], notABook.c_str());
        return 1;
    }
    Book->CurrentBook = GuideBookIndex;
    LoadBook(argv[0]);

    // Keys are cut to the field's length just as BookBuild cuts them; an uncut long key would
    // match no record.
    std::string key = BookKey();
    if (key.size() > PositionTextMax) key.resize(PositionTextMax);
    std::printf("key: %s\n", key.c_str());
    int candidates = 0;
    const BookRecord* table = Book->Tables[GuideBookIndex];
    for (int32_t slot = 1; slot <= Book->ScanBound[GuideBookIndex]; ++slot) {
        const BookRecord& r = table[slot];
        const int32_t weight = RecordWeight(r);
        if (RecordPosition(r) != key || weight <= 0 || RecordMove(r) == "FILL") continue;
        ++candidates;
        const int32_t preference = RecordPreference(r);
        // 64 bits, because doubling a weight near INT32_MAX or adding 1000 to it would overflow
        // 32.
        int64_t low = 1, high = weight;
        switch (preference) {
            case 1:
                low -= 2000, high -= 2000;
                break;
            case 2:
                low *= 2, high *= 2;
                break;
            case 3:
                low += 1000, high += 1000;
                break;
            case 4:
                low /= 2, high /= 2;
                break;
            default:
                break;
        }
        const std::string move(RecordMove(r));
        const char* note = "";
        // Class 1 with weight 1500 gives -1999..-500, and class 4 with weight 1 gives 0..0, so
        // both get this note. A NONE entry is not looked up as a move.
        if (high <= 0) {
            note = "  (never chosen: score never above 0)";
        } else if (move != "NONE") {
            if (!FindLegalMove(move)) note = "  (not a legal move here)";
        }
        std::printf("slot %6d  %-4s  weight %10d  class %d  score %lld..%lld%s\n", slot,
                    move.c_str(), weight, preference, static_cast<long long>(low),
                    static_cast<long long>(high), note);
    }
    if (candidates == 0) std::printf("no candidates\n");
    return 0;
}
