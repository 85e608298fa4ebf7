#pragma once
// Transfers against the master-module emulator on the fake port: the link's
// code fixture with a master speaking protocol 6.2, the emulator's store of
// the records a transfer sends and asks for, a progress without a window, and
// the failure a transfer raises told by its kind.

#include "CodeLinkFixture.h"

#include "link/CommProgress.h"
#include "model/Exceptions.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vexa::test {

template <class Store>
class TransferFixture : public CodeLinkFixture {
protected:
    void SetUp() override
    {
        CodeLinkFixture::SetUp();
        ConnectedIdpVersion = TVersion(6, 2);
    }
    void TearDown() override
    {
        ConnectedIdpVersion = TVersion(1, 0);
        CodeLinkFixture::TearDown();
    }

    int Requests(uint16_t command) const { return master->Emulator().RequestCount(command); }

    Store store;
    THeadlessCommProgress progress;
};

// "cancelled: ", "get: " or "comm: " and the message of what the call raised.
inline std::string Failure(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const EOperationCancelled& e) {
        return "cancelled: " + e.Message();
    } catch (const EGetError& e) {
        return "get: " + e.Message();
    } catch (const ECommError& e) {
        return "comm: " + e.Message();
    }
    return "(nothing raised)";
}

} // namespace vexa::test
