// book_write.cpp: a book file is replaced whole or not at all.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "book/book.h"
#include "host/platform.h"
#include "tools/book_tool.h"

namespace fs = std::filesystem;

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
