#pragma once
// Every file the tool writes is written whole or not at all: the bytes go to a
// temporary file beside the target, every write is checked, the file is
// flushed and synced, and only then renamed over the target. Any failure
// removes the temporary file and leaves an existing target byte-identical.
//
// TSafeFile streams (CSV rows, download blocks) through a small buffer;
// WriteWholeFile writes bytes already in memory. Not thread-safe: one owner
// (or the owner's lock) at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ulk
{

// Why a file could not be written: the path the user chose (not the
// temporary name) and the system's error number, never 0 once set.
struct TFileError {
    std::string Path;
    int Code = 0;

    explicit operator bool() const { return Code != 0; }
    // The system's text for Code ("No space left on device").
    std::string Reason() const;
    // "cannot write PATH: reason", for ulkctl.
    std::string Text() const;
};

class TSafeFile
{
public:
    TSafeFile() = default;
    ~TSafeFile();
    TSafeFile(const TSafeFile &) = delete;
    TSafeFile &operator=(const TSafeFile &) = delete;

    // Creates the temporary file in the target's folder. A target that is a
    // symbolic link is written through it; an existing target that this
    // process may not write is refused (EACCES) rather than replaced.
    bool Open(const std::string &target);
    bool IsOpen() const { return FFd >= 0; }

    // Appends bytes; false (and Error()) once a write has failed.
    bool Write(const void *data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

    // Puts the file in place of the target. The new file keeps the mode of
    // the file it replaces (a new one gets 0666 less the umask).
    bool Commit();
    // Puts the file beside the target under a name of its own, never over an
    // existing file: stem + ext, else stem + "-2" + ext, "-3"... Returns the
    // name, or an empty string (Error() says why; the file is removed).
    std::string CommitAsNew(const std::string &stem, const std::string &ext);
    // Removes the temporary file; the target is untouched. The destructor
    // does this for a file neither committed nor aborted.
    void Abort();

    const std::string &Target() const { return FTarget; }
    const TFileError &Error() const { return FError; }
    std::uint64_t Written() const { return FWritten; }

private:
    bool Fail(int code);
    bool FlushBuffer();
    bool Finish();
    bool Place(const std::string &path, bool replace, bool &exists);

    std::string FTarget; // as chosen: shown in errors
    std::string FFinal;  // where the file goes (the target, links resolved)
    std::string FTemp;
    int FFd = -1;
    unsigned FMode = 0;
    std::vector<char> FBuffer;
    std::uint64_t FWritten = 0;
    TFileError FError;
};

// Writes `bytes` to `path` whole or not at all. An empty error on success.
TFileError WriteWholeFile(const std::string &path, const void *data, std::size_t size);
inline TFileError WriteWholeFile(const std::string &path, std::string_view bytes)
{
    return WriteWholeFile(path, bytes.data(), bytes.size());
}

// True when both names lead to one existing file (same device and inode), so
// that an output never overwrites the input it is made from.
bool SameFile(const std::string &a, const std::string &b);

// Creates a folder and its missing parents; an empty error when it exists.
TFileError MakeFolders(const std::string &dir);

} // namespace ulk
