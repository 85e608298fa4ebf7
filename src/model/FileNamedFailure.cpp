#include "model/FileNamedFailure.h"

#include "model/Exceptions.h"

#include <typeinfo>

namespace vexa {

std::string TextNamingFile(const std::string& text, const std::string& fileName)
{
    if (fileName.empty() || text.find(fileName) != std::string::npos)
        return text;
    if (!text.empty() && text.back() == '.')
        return text + " File name: \"" + fileName + "\"";
    return text + ": " + fileName;
}

namespace {

// A failure of exactly this class leaves again, of the same class, with its
// text naming the file. Only the exact class: one derived from it would lose
// what makes it itself.
template <typename Failure>
void ThrowNamedIfOfClass(const Exception& failure, const std::string& fileName)
{
    if (typeid(failure) == typeid(Failure))
        throw Failure(TextNamingFile(failure.Message(), fileName), failure.HelpContext());
}

} // namespace

void RethrowNamingTheFile(std::exception_ptr failure, const std::string& fileName)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        ThrowNamedIfOfClass<EFileError>(e, fileName);
        ThrowNamedIfOfClass<EReadError>(e, fileName);
        ThrowNamedIfOfClass<EWriteError>(e, fileName);
        ThrowNamedIfOfClass<EStreamReadError>(e, fileName);
        ThrowNamedIfOfClass<Exception>(e, fileName);
        throw;
    }
}

} // namespace vexa
