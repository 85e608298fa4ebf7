#pragma once
// The application the master holds, as its application-info reply shows it,
// and the questions asked before the tool goes on with a different one.
#include <string>

namespace vexa {

class TApplInfo;
class TIDPMsg;
class TVersion;

// The description (text at 16) and version (36, 37) of an application-info reply.
std::string HeldDescription(const TIDPMsg& reply);
TVersion HeldVersion(const TIDPMsg& reply);
// A description as the master holds it once sent (code page 850, cut to its
// slot), for comparing with HeldDescription.
std::string HeldFormOfDescription(const std::string& description);

// The question texts; the descriptions are shown in double quotes.
std::string LowerVersionQuestion(const TVersion& current, const TVersion& held);
std::string DifferentVersionQuestion(const TVersion& current, const TVersion& held);
std::string DifferentDescriptionQuestion(const std::string& current, const std::string& held);

// Asks text with Yes and No (No the default). Any answer but Yes fires
// appl.OnMessage (when set) and raises EOperationCancelled "Transmission aborted".
void ConfirmOrCancel(const TApplInfo& appl, const std::string& text);

} // namespace vexa
