/*
 * Finds the folders the program uses and reads, replaces, renames and removes files over POSIX
 * calls and std::filesystem. The data folder is the one piece of shared state, a static string
 * with no lock around it. Failures come back as false, an empty string or nullopt instead of
 * exceptions from the file system calls.
 */
#include "engine/storage/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

std::string DefaultFolder() {
    // A variable that is set but empty counts as unset. With HOME=/home/u and no XDG_DATA_HOME the
    // result is /home/u/.local/share/spadework.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/spadework";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/spadework";
    }
    return "./spadework-data";
}

}  // namespace

// The reference is to the shared string itself, so a later SetDataFolder changes what earlier
// callers see through it.
const std::string& Storage::DataFolder() {
    std::string& folder = Folder();
    if (folder.empty()) {
        folder = DefaultFolder();
    }
    // Runs on each call, so a folder deleted meanwhile is made again; a failure here is not
    // reported.
    CreateFolder(folder);
    return folder;
}

void Storage::SetDataFolder(std::string folder) {
    // Setting an empty string makes the next DataFolder call choose the default again.
    Folder() = std::move(folder);
}

std::string Storage::Join(const std::string& folder, const std::string& relative) {
    if (folder.empty()) {
        return relative;
    }
    if (folder.back() == '/') {
        return folder + relative;
    }
    return folder + "/" + relative;
}

bool Storage::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Storage::CreateFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // looking at the path afterwards.
    return std::filesystem::is_directory(path, ec);
}

std::optional<std::string> Storage::ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::string text;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return text;  // a folder where a file should be reads as an empty file
    }
    // Read in one go when the size is known; files that do not say (/proc) grow as they are read.
    size_t size = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    // At least 4096 bytes, because a size of 0 would leave no room to read into.
    text.resize(std::max<size_t>(size, 4096));
    size_t done = 0;
    // A file read to its known size ends with a read into a small buffer, so a big save is never held
    // twice; only a file that grows past its size makes the string grow.
    char probe[4096];
    for (;;) {
        // For a 10000-byte file the first read can fill the string; the next goes to the probe,
        // returns 0 and ends the loop. If the probe does get bytes, the string doubles and they
        // are copied in at `done`.
        const bool full = done == text.size();
        const ssize_t n =
            full ? ::read(fd, probe, sizeof probe) : ::read(fd, text.data() + done, text.size() - done);
        if (full && n > 0) {
            text.resize(std::max(text.size() * 2, done + static_cast<size_t>(n)));
            std::memcpy(text.data() + done, probe, static_cast<size_t>(n));
        }
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the unused tail, which would otherwise be returned as zero bytes.
    text.resize(done);
    return text;
}

bool Storage::WriteFileAtomic(const std::string& path, const std::string& contents, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) {
            *error = what + " '" + path + "': " + std::strerror(errno);
        }
        return false;
    };
    std::filesystem::path target(path);
    if (target.has_parent_path()) {
        CreateFolder(target.parent_path().string());
    }
    // Next to the target, because rename cannot cross file systems. The name is fixed, so writes
    // to one path must not overlap.
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return fail("cannot create");
    }
    size_t written = 0;
    // write may accept only part of the data, so the loop carries on from `written`. Empty
    // contents skip it and give an empty file.
    while (written < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            ::unlink(temp.c_str());
            return fail("cannot write");
        }
        written += static_cast<size_t>(n);
    }
    // Must come before the rename: otherwise the new name could reach the disk ahead of the data.
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("cannot flush");
    }
    ::close(fd);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return fail("cannot replace");
    }
    return true;
}

bool Storage::Rename(const std::string& from, const std::string& to, std::string* error) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        if (error) {
            *error = "cannot rename '" + from + "' to '" + to + "': " + std::strerror(errno);
        }
        return false;
    }
    return true;
}

std::string Storage::ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string Storage::ExecutableStamp() {
    // The file the link names (a program replaced while it runs reads as gone: no stamp).
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    struct stat info {};
    if (ec || ::stat(exe.c_str(), &info) != 0) {
        return {};
    }
    // A 2048-byte file modified at 90 s and 5 ns gives "2048-90.5"; the nanoseconds are not
    // padded, so this is a label and not a decimal number.
    return std::to_string(info.st_size) + "-" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

std::string Storage::FindContentFolder(const std::string& start, const std::string& marker) {
    if (start.empty()) {
        return {};
    }
    std::error_code ec;
    // From /opt/game/bin the search tries both candidates there, then in /opt/game, /opt and /.
    for (fs::path folder = fs::absolute(start, ec);; folder = folder.parent_path()) {
        for (const fs::path& candidate : {folder / "content", folder / "share" / "spadework" / "content"}) {
            if (fs::is_regular_file(candidate / marker, ec)) {
                return candidate.lexically_normal().string();
            }
        }
        // The root is its own parent, which ends the climb.
        if (folder == folder.parent_path()) {
            return {};
        }
    }
}

bool Storage::Remove(const std::string& path) {
    std::error_code ec;
    // False covers both a path that did not exist and a removal that failed.
    return std::filesystem::remove(path, ec);
}

}  // namespace engine
