#pragma once
// The lines of Qt's virtual CAN bus, as the nodes (Qt's "virtualcan" plug-in)
// write them to the bus's host over TCP, one per line ending in "\n":
//
//   connect:can0          the node joins channel can0 (can0 ... can9)
//   disconnect:can0       the node leaves it before it closes its connection
//   can0:291##0102abcd    a frame on can0: identifier in decimal, "#", the
//                         frame's flags, "#", its data bytes in hexadecimal
//
// The host passes a frame on to the other nodes of its channel as the text
// after "can0:" ("291##0102abcd"). The flags are, in this order, R (remote
// request), X (29-bit identifier), F (flexible data rate), then with F only
// B (bit rate switch) and E (error state indicator), and last L (local echo:
// "can0:768#L#01", "can0:768#XFBEL#01", "can0:5#RXL#"); a remote frame
// carries as many (zero) bytes as it requests.
//
// A node's plug-in trusts every line it is passed: a line of any other form
// can end its process. The host therefore passes on only lines of exactly the
// form the plug-in writes; ReadVirtualBusLine says which they are.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexa {

// The channels of a bus: can0 ... can9.
inline constexpr int VirtualBusChannels = 10;

// The longest line a node writes: "disconnect:can9", or a frame on can9 with a
// 29-bit identifier, the five flags a frame of 64 data bytes may carry
// ("XFBEL") and its data.
inline constexpr size_t MaxVirtualBusLineLength = 5 + 9 + 1 + 5 + 1 + 2 * 64;

struct TVirtualBusFrame {
    uint32_t Id = 0;
    bool Remote = false;
    bool Extended = false;
    bool FlexibleDataRate = false;
    bool BitrateSwitch = false;
    bool ErrorStateIndicator = false;
    bool LocalEcho = false;
    uint8_t Length = 0;
    std::array<uint8_t, 64> Data{};
};

enum class TVirtualBusLineKind { Refused, Connect, Disconnect, Frame };

struct TVirtualBusLine {
    TVirtualBusLineKind Kind = TVirtualBusLineKind::Refused;
    int Channel = -1;
    // For a frame: the text passed on to the other nodes (a view into the line).
    std::string_view FrameText;
};

// A frame's text as the host passes it on ("291##0102abcd"); none when it is
// not exactly of the plug-in's form: an identifier in decimal without leading
// zeros (at most 0x7FF, or 0x1FFFFFFF with X), flags in their order and
// combination, and an even number of hexadecimal digits giving a length the
// frame's kind allows (0-8; with F also 12, 16, 20, 24, 32, 48, 64).
std::optional<TVirtualBusFrame> ReadVirtualBusFrame(std::string_view text);

// The text of `frame` as the plug-in writes it after "can0:" and the host
// passes it on: "291##0102abcd", the data in lower case; a remote frame
// carries as many zero bytes as it requests.
std::string VirtualBusFrameText(const TVirtualBusFrame& frame);

// The line a node writes for `frame` on can<channel> (without its "\n"):
// "can0:" and the frame's text.
std::string VirtualBusFrameLine(int channel, const TVirtualBusFrame& frame);

// What a line of a node (without its "\n") is; Refused for anything that is
// not one of the three forms above.
TVirtualBusLine ReadVirtualBusLine(std::string_view line);

} // namespace vexa
