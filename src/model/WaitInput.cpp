#include "model/WaitInput.h"

namespace vexa {

namespace {

// The user-interface thread's alone: no lock.
int owners = 0;

} // namespace

bool WaitsTakeUserInput()
{
    return owners > 0;
}

TWaitOwnerScope::TWaitOwnerScope()
{
    ++owners;
}

TWaitOwnerScope::~TWaitOwnerScope()
{
    --owners;
}

} // namespace vexa
