// Reads an int it has freed, so that a build under AddressSanitizer stops it
// with a report; report-names-lines.sh checks that the report names the lines
// marked below. The read sits in a function of its own that the optimiser puts
// inline: the report names its line only when the debug information that the
// sanitizer reads says where inlined code came from.

#include <cstdio>

namespace {

int ReadValue(const int* value)
{
    return *value; // the report's read
}

// The pointer leaves through a volatile, so that the compiler neither warns of
// the read nor drops it.
int* volatile freedValue = nullptr;

} // namespace

int main()
{
    int* value = new int(7); // the report's allocation
    freedValue = value;
    delete value; // the report's free
    std::printf("%d\n", ReadValue(freedValue));
    return 0;
}
