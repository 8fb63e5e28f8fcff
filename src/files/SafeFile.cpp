/*
 * Writes a file through a hidden temporary in the target's folder, which is renamed into place
 * only after every byte is written, synced and given its final mode. Open resolves a symlinked
 * target, picks the mode and creates the temporary. Write buffers small pieces and passes large
 * ones straight through. Commit and CommitAsNew both run Finish and then Place. Fail keeps only
 * the first error and calls Abort, which closes the descriptor and unlinks the temporary, so a
 * failing step leaves the target as it was. Calls must come in the order Open, any number of
 * Writes, then one commit: once the descriptor is closed, Write and Finish fail.
 */
#include "SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ulk
{

namespace
{

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = 64 * 1024;
// Example: a 250-byte file name is cut to 200, so the temporary name is a dot, those 200 bytes and
// ".XXXXXX", 208 bytes in all.
constexpr std::size_t kMaxTempBase = 200; // the temporary name stays below NAME_MAX

// Writes all of it: short writes continue, EINTR retries, a write that takes
// nothing counts as a full disk.
int WriteInFull(int fd, const char *data, std::size_t size)
{
    // Returns 0 or an errno value. data and size advance by each partial write: 100 of 300 bytes
    // written leaves 200 to go from data+100.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The EIO fallback keeps the result nonzero, which callers read as failure.
            return errno ? errno : EIO;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// The process umask without changing it under other threads' feet.
mode_t CurrentUmask()
{
    // Parses the octal "Umask:" line, so "0022" gives 022 and the mask is never touched. Only
    // without that line does it set and restore umask, and the static mutex serialises that among
    // its own callers.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

void SyncFolder(const std::string &path)
{
    // Best effort: the file is complete and in place; this only makes the
    // rename survive a power cut. Some file systems refuse it.
    const fs::path dir = fs::path(path).parent_path();
    // An empty parent, as for a bare file name, means the current folder.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::string TFileError::Reason() const
{
    // A zero Code is reported as EIO, so the text always describes a failure.
    return std::error_code(Code ? Code : EIO, std::generic_category()).message();
}

std::string TFileError::Text() const
{
    return "cannot write " + Path + ": " + Reason();
}

TSafeFile::~TSafeFile()
{
    Abort();
}

bool TSafeFile::Fail(int code)
{
    // Only the first failure is kept, so later steps cannot replace the original cause. A zero
    // code becomes EIO, so Error() tests true.
    if (!FError)
        FError = {FTarget, code ? code : EIO};
    Abort();
    return false;
}

bool TSafeFile::Open(const std::string &target)
{
    // Reopening discards any unfinished temporary and resets all state, so one object can write
    // several files in turn.
    Abort();
    FTarget = target;
    FFinal = target;
    FError = {};
    FWritten = 0;
    FBuffer.clear();
    if (target.empty())
        return Fail(ENOENT);

    std::error_code ec;
    // A symlinked target is written through: the canonical path becomes FFinal, and the rename
    // replaces the link's destination. If resolution fails, FFinal stays as given.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            FFinal = resolved.string();
    }
    struct stat st {
    };
    if (::stat(FFinal.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Fail(EISDIR);
        // Only EACCES and EROFS refuse an existing target; other access errors fall through and
        // the write is tried.
        if (::access(FFinal.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))
            return Fail(errno);
        // The existing permission bits, including the setuid, setgid and sticky bits, carry over.
        // A new file gets, for example, 0666 & ~022 = 0644.
        FMode = st.st_mode & 07777;
    } else {
        FMode = 0666 & ~CurrentUmask();
    }

    const fs::path final(FFinal);
    std::string base = final.filename().string();
    if (base.size() > kMaxTempBase)
        base.resize(kMaxTempBase);
    // Kept in FFinal's folder so the rename stays on one file system; "data.csv" gives
    // ".data.csv.XXXXXX", and mkostemp fills in the X's.
    std::string temp = (final.parent_path() / ("." + base + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(errno);
    FFd = fd;
    FTemp = temp;
    FBuffer.reserve(kBufferSize);
    return true;
}

bool TSafeFile::FlushBuffer()
{
    if (FBuffer.empty())
        return true;
    const int err = WriteInFull(FFd, FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    // The buffer is emptied even on failure; Fail then closes and removes the temporary anyway.
    return err == 0 || Fail(err);
}

bool TSafeFile::Write(const void *data, std::size_t size)
{
    if (FFd < 0)
        return Fail(FError ? FError.Code : EBADF);
    const char *p = static_cast<const char *>(data);
    // Flushes first when the new bytes would overflow the buffer, which keeps file order. With 60
    // KiB buffered, 8 KiB more flushes the 60 KiB and buffers the 8 KiB. A 100 KiB piece goes
    // straight to the descriptor after the flush.
    if (FBuffer.size() + size > kBufferSize && !FlushBuffer())
        return false;
    if (size >= kBufferSize) {
        if (const int err = WriteInFull(FFd, p, size))
            return Fail(err);
    } else {
        FBuffer.insert(FBuffer.end(), p, p + size);
    }
    // Counts bytes accepted, including those still buffered.
    FWritten += size;
    return true;
}

bool TSafeFile::Finish()
{
    if (FFd < 0)
        return Fail(FError ? FError.Code : EBADF);
    if (!FlushBuffer())
        return false;
    // The data reaches the disk before the rename can make it visible. fchmod then applies the
    // mode chosen in Open, since mkostemp creates the file 0600.
    if (::fsync(FFd) != 0)
        return Fail(errno);
    if (::fchmod(FFd, FMode) != 0)
        return Fail(errno);
    const int fd = FFd;
    // Cleared before close so that a later Abort does not close the same number again.
    FFd = -1;
    // After close() the descriptor is gone even when it reports EINTR.
    if (::close(fd) != 0 && errno != EINTR)
        return Fail(errno);
    return true;
}

// Returns false with errno from the failing call. exists marks a taken name, which CommitAsNew
// uses to try the next one. Clearing FTemp on success keeps Abort from unlinking the placed file.
bool TSafeFile::Place(const std::string &path, bool replace, bool &exists)
{
    exists = false;
    if (replace) {
        if (::rename(FTemp.c_str(), path.c_str()) != 0)
            return false;
    } else if (::renameat2(AT_FDCWD, FTemp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) {
            exists = true;
            return false;
        }
        // EINVAL or ENOSYS means RENAME_NOREPLACE is unsupported; any other error is final.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // No RENAME_NOREPLACE here: a hard link fails the same way on an
        // existing name.
        if (::link(FTemp.c_str(), path.c_str()) != 0) {
            exists = errno == EEXIST;
            return false;
        }
        ::unlink(FTemp.c_str());
    }
    FTemp.clear();
    SyncFolder(path);
    return true;
}

bool TSafeFile::Commit()
{
    if (!Finish())
        return false;
    bool exists = false;
    // errno still holds the rename's error, because Fail is reached only when Place returned
    // false.
    return Place(FFinal, true, exists) || Fail(errno);
}

std::string TSafeFile::CommitAsNew(const std::string &stem, const std::string &ext)
{
    if (!Finish())
        return {};
    // Stem "report" with ext ".csv" gives report.csv, then report-2.csv up to report-1000.csv. Any
    // error other than a taken name stops at once, and all names taken ends with EEXIST.
    for (int n = 1; n <= 1000; ++n) {
        const std::string path = stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + ext;
        bool exists = false;
        if (Place(path, false, exists))
            return path;
        if (!exists) {
            Fail(errno);
            return {};
        }
    }
    Fail(EEXIST);
    return {};
}

void TSafeFile::Abort()
{
    // Each resource is released once and its marker reset, so the destructor, Open and Fail can
    // all call this.
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FTemp.empty()) {
        ::unlink(FTemp.c_str());
        FTemp.clear();
    }
    FBuffer.clear();
}

TFileError WriteWholeFile(const std::string &path, const void *data, std::size_t size)
{
    TSafeFile file;
    // Short-circuit order: a failed Open skips Write and Commit, and Error() holds the first
    // failing step's error.
    if (file.Open(path) && file.Write(data, size) && file.Commit())
        return {};
    return file.Error();
}

bool SameFile(const std::string &a, const std::string &b)
{
    std::error_code ec;
    // Any error, such as a missing file, counts as not the same file.
    return fs::equivalent(a, b, ec) && !ec;
}

TFileError MakeFolders(const std::string &dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        return {dir, ec.value() ? ec.value() : EIO};
    // Turns a path that exists but is not a folder into ENOTDIR.
    if (!fs::is_directory(dir, ec))
        return {dir, ENOTDIR};
    return {};
}

} // namespace ulk
