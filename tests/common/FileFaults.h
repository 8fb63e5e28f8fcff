#pragma once
// Real write failures for tests: a file size limit (RLIMIT_FSIZE with SIGXFSZ
// ignored, so a write past it fails with EFBIG), and a tiny tmpfs (full disk,
// or read-only) when the tests may mount one.
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ulktest
{

inline std::string ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// While alive, this process (and the programs it starts) cannot make a file
// larger than `bytes`.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// A tmpfs of a few KiB mounted on a fresh folder, unmounted and removed at the
// end. Mounted() is false where mounting is not permitted (not root, or a
// container without the right); tests then skip.
class TinyTmpfs
{
public:
    explicit TinyTmpfs(const std::string &size = "16k")
    {
        char tmpl[] = "/tmp/ulk-tmpfs-XXXXXX";
        if (!::mkdtemp(tmpl))
            return;
        dir_ = tmpl;
        const std::string options = "size=" + size + ",mode=0777";
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~TinyTmpfs()
    {
        if (mounted_)
            ::umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }
    TinyTmpfs(const TinyTmpfs &) = delete;
    TinyTmpfs &operator=(const TinyTmpfs &) = delete;

    bool Mounted() const { return mounted_; }
    std::string Path(const std::string &name) const { return dir_ + "/" + name; }
    // Makes the file system read-only (even root cannot write then).
    bool MakeReadOnly()
    {
        return mounted_ && ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string dir_;
    bool mounted_ = false;
};

} // namespace ulktest
