#pragma once
// The program's exceptions. Every failure travels as an exception that carries a
// text meant for the user and a help context (0 unless set). Handlers decide by
// class: EOperationCancelled is silent, the rest of the EVEXAExcept family is
// shown with its own text.

#include <exception>
#include <string>
#include <utility>

namespace vexa {

// The general exception: message text and help context.
class Exception : public std::exception {
public:
    explicit Exception(std::string message, int helpContext = 0)
        : message_(std::move(message)), helpContext_(helpContext) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    int HelpContext() const noexcept { return helpContext_; }

private:
    std::string message_;
    int helpContext_;
};

// Root of the program's own family; never raised itself.
class EVEXAExcept : public Exception {
public:
    using Exception::Exception;
};

#define VEXA_DECLARE_EXCEPTION(Name, Parent) \
    class Name : public Parent {             \
    public:                                  \
        using Parent::Parent;                \
    };

VEXA_DECLARE_EXCEPTION(EOperationCancelled, EVEXAExcept)
VEXA_DECLARE_EXCEPTION(EIdError, EVEXAExcept)
VEXA_DECLARE_EXCEPTION(EVersionError, EVEXAExcept)
VEXA_DECLARE_EXCEPTION(EVerifyError, EVEXAExcept)
VEXA_DECLARE_EXCEPTION(EAppCodeError, EVEXAExcept)
VEXA_DECLARE_EXCEPTION(EFileError, EVEXAExcept)
VEXA_DECLARE_EXCEPTION(EReadError, EFileError)
VEXA_DECLARE_EXCEPTION(EWriteError, EFileError)
VEXA_DECLARE_EXCEPTION(ECommError, EVEXAExcept)
VEXA_DECLARE_EXCEPTION(ESendError, ECommError)
VEXA_DECLARE_EXCEPTION(EGetError, ECommError)

// Outside the family: a short read or a corrupt block met by the application-block
// and graph-log readers. Its text is still shown to the user.
VEXA_DECLARE_EXCEPTION(EStreamReadError, Exception)
// Outside the family: a text that is not a valid number.
VEXA_DECLARE_EXCEPTION(EConvertError, Exception)

#undef VEXA_DECLARE_EXCEPTION

// Texts used by more than one reader or writer.
inline constexpr const char* ReadErrorText = "Cannot read from file";
inline constexpr const char* WriteErrorText = "Cannot write to file";
inline constexpr const char* TransmissionAbortedText = "Transmission aborted";

} // namespace vexa
