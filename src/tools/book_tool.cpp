// book_tool.cpp: `tarnwick book`, the common front of the book commands.
#include "tools/book_tool.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "book/book.h"
#include "eval/eval.h"
#include "host/play.h"
#include "host/setup.h"
#include "position/board.h"
#include "search/search.h"
#include "tools/tools.h"

// The book tools need the position, the generator and the book tables.
void PrepareBookEngine() {
    CreateEval();
    CreateSearch();
    CreateBook();
    InitTables();
    // Done last, so a command that needs another position must set it after this call, as
    // BookProbe does with its FEN and CollectGame does for each game.
    SetInitialPosition();
}

// The book commands' usage; returns the exit status: 0 on stdout, 2 on stderr.
int ShowBookUsage(std::FILE* out) {
    // The short command lines come first, then an empty line, then the details. The returned
    // status is what the commands pass on as their own.
    PrintUsageLines(out, BookUsage);
    std::fputc('\n', out);
    std::fputs(BookDetails, out);
    return out == stdout ? 0 : 2;
}

// A new command needs a line here, a section in BookDetails and a branch in BookTool; nothing ties
// the three together.
const char BookUsage[] =
    "tarnwick book build OUT.twk GAMES.pgn ... [--plies N] [--min-count K] [--strict]\n"
    "tarnwick book probe FILE [FEN]\n"
    "tarnwick book dump FILE\n"
    "tarnwick book from-text TEXT OUT.twk\n";

// The numbers in this text are typed by hand: 20 plies, the points 3, 2 and 1, the limit of 100000
// records and the 92 bytes. The code takes them from constants and from the record's size, so a
// change there must be repeated here.
const char BookDetails[] =
    "book build      reads the PGN games and writes one record per (position, move) seen in\n"
    "                the first N plies of a game (default 20). Comments, variations, NAGs\n"
    "                and \"e.p.\" are skipped; FEN/SetUp tags give the start position. A game\n"
    "                with an error is reported (file:line) and skipped.\n"
    "                Weight: every game in which the move was played in that position adds\n"
    "                3 points if the side that played it won, 2 for a draw or an unfinished\n"
    "                game (*), 1 for a loss; so both how often and how well a move was\n"
    "                played count. Moves played in fewer than K games (--min-count, default\n"
    "                1) are dropped. Preference is 0. Records are sorted by position text,\n"
    "                then move. At most 100000 records are written; beyond that the lowest\n"
    "                weights go. --strict fails (exit status 1, no book written) if any game\n"
    "                was skipped.\n"
    "                OUT may be a new file, an empty one or a book, never an input; the new\n"
    "                book replaces it only once written whole. With no records to write,\n"
    "                nothing is written (exit status 1).\n"
    "book probe      lists the entries the engine would choose among for the position (a\n"
    "                FEN, one argument or six; default the initial position): weight,\n"
    "                preference class and the range of the entry's random score. A file\n"
    "                that is not whole records with text lengths that fit their fields is\n"
    "                refused as not a book.\n"
    "book dump       prints every record as one line of text:\n"
    "                    POSITION | MOVE | WEIGHT | PREFERENCE\n"
    "                or, for a record whose bytes the text form cannot carry exactly,\n"
    "                    raw HEX (the 92 bytes in hexadecimal)\n"
    "book from-text  writes a book from such lines (empty lines and lines starting with #\n"
    "                are skipped); dump and from-text reproduce a book byte for byte. OUT is\n"
    "                guarded as in build.\n";

int BookTool(int argc, char** argv) {
    if (argc < 1) return ShowBookUsage(stderr);
    // Only the first word is tested for help. `book build --help` reaches BookBuild, which reports
    // an unknown option and returns 2.
    if (!std::strcmp(argv[0], "--help") || !std::strcmp(argv[0], "-h"))
        return ShowBookUsage(stdout);
    const std::string_view command = argv[0];
    // Each command gets its arguments without the command word: for `dump x.twk`, argc is 2 here
    // and 1 in BookDump, whose argv[0] is "x.twk".
    if (command == "build") return BookBuild(argc - 1, argv + 1);
    if (command == "probe") return BookProbe(argc - 1, argv + 1);
    if (command == "dump") return BookDump(argc - 1, argv + 1);
    if (command == "from-text") return BookFromText(argc - 1, argv + 1);
    std::fprintf(stderr, "book: unknown command '%s'\n", argv[0]);
    return ShowBookUsage(stderr);
}
