#pragma once
// Naming of virtual cradle interfaces: Unix SOCK_SEQPACKET sockets named
// <vid>_<pid>_<ver>_<label>.sock (four lower-case hex digits each) in the
// folder named by ULK_VIRTUAL_HID_DIR; the interface path is "virtual:" and
// the socket's absolute path. Every datagram is one 64-byte report.
#include <cstdint>
#include <optional>
#include <string>

namespace ulk
{

constexpr const char *kVirtualHidDirEnv = "ULK_VIRTUAL_HID_DIR";
constexpr const char *kVirtualPathPrefix = "virtual:";

struct VirtualSocketName {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;
    std::string label;
};

// "0483_5754_0100_cradle1.sock"
std::string FormatVirtualSocketName(const VirtualSocketName &name);
// Parses a file name (no folder); nothing when it does not follow the pattern.
std::optional<VirtualSocketName> ParseVirtualSocketName(const std::string &fileName);
// The folder of ULK_VIRTUAL_HID_DIR, empty when unset.
std::string VirtualHidDir();

} // namespace ulk
