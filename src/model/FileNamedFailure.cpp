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

void RethrowNamingTheFile(std::exception_ptr failure, const std::string& fileName)
{
    try {
        std::rethrow_exception(failure);
    } catch (const EReadError& e) {
        throw EReadError(TextNamingFile(e.Message(), fileName), e.HelpContext());
    } catch (const EWriteError& e) {
        throw EWriteError(TextNamingFile(e.Message(), fileName), e.HelpContext());
    } catch (const EFileError& e) {
        if (typeid(e) != typeid(EFileError))
            throw;
        throw EFileError(TextNamingFile(e.Message(), fileName), e.HelpContext());
    } catch (const EStreamReadError& e) {
        throw EStreamReadError(TextNamingFile(e.Message(), fileName), e.HelpContext());
    } catch (const Exception& e) {
        if (typeid(e) != typeid(Exception))
            throw;
        throw Exception(TextNamingFile(e.Message(), fileName), e.HelpContext());
    }
}

} // namespace vexa
