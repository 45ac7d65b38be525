// book_write.cpp: a book file is replaced whole or not at all, and only a book is replaced.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "book/book.h"
#include "host/platform.h"
#include "tools/book_tool.h"

namespace fs = std::filesystem;

std::string NotABook(std::FILE* file) {
    BookRecord record;
    long number = 0;
    size_t got;
    while ((got = std::fread(&record, 1, sizeof record, file)) == sizeof record) {
        ++number;
        if (record.PositionText[0] > PositionTextMax || record.MoveText[0] > MoveTextMax)
            return "record " + std::to_string(number) + " has a text longer than its field";
    }
    if (std::ferror(file)) return "it cannot be read";
    if (got > 0) return "its size is not a whole number of 92-byte records";
    return "";
}

std::string RefusedOutput(const char* outName, const std::vector<const char*>& inputs) {
    std::error_code ec;
    // The same file however it is named: "./a.pgn", "a.pgn", a link to it.
    for (const char* input : inputs)
        if (fs::equivalent(input, outName, ec)) return std::string("it is the input ") + input;
    const fs::file_status status = fs::status(outName, ec);
    if (!fs::exists(status)) return "";
    // A device or a folder is never a book; renaming over one would replace it.
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    std::FILE* file = std::fopen(outName, "rb");
    if (!file) return "it cannot be read";
    const std::string notABook = NotABook(file);
    std::fclose(file);
    return notABook.empty() ? "" : "it is not a book: " + notABook;
}

bool WriteBookRecords(const char* fileName, const std::vector<BookRecord>& records) {
    // Through a link, the book it names is replaced and the link stays.
    std::error_code ec;
    fs::path target = fileName;
    if (fs::is_symlink(target, ec)) {
        const fs::path named = fs::weakly_canonical(target, ec);
        if (!ec) target = named;
    }
    const fs::file_status old = fs::status(target, ec);
    const bool replacing = fs::exists(old);
    if (replacing) {
        // A book we may not write stays as it is, as it did when books were written in place.
        std::FILE* file = std::fopen(target.string().c_str(), "r+b");
        if (!file) return false;
        std::fclose(file);
    }

    std::string tempName;
    std::FILE* file = CreateFileBeside(target.string(), tempName);
    if (!file) return false;
    bool written = records.empty() || std::fwrite(records.data(), sizeof(BookRecord),
                                                  records.size(), file) == records.size();
    written = CloseOnDisk(file) && written;
    // The new book keeps the old one's permissions; if they cannot be copied it has the
    // defaults of a new file, which loses nothing.
    if (written && replacing) fs::permissions(tempName, old.permissions(), ec);
    if (written) {
        fs::rename(tempName, target, ec);
        written = !ec;
    }
    if (!written) std::remove(tempName.c_str());
    return written;
}
