/*
 * Gives a type's name in one form on every compiler. MSVC names lose their keyword prefixes, and
 * GCC or Clang names are demangled through the C++ ABI; any other compiler's raw name is returned
 * as it is.
 */
#include "platform/NomeTipo.h"

#include <QRegularExpression>

#if !defined(_MSC_VER) && __has_include(<cxxabi.h>)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#define QV_DEMANGLE_ITANIUM
#endif

namespace qv {

QString nomeTipoDeMsvc(const QString& bruto) {
    // Only where a name can start: not inside "myclass " or "subunion ".
    static const QRegularExpression palavras(
        QStringLiteral("(^|[<,( ])(?:class|struct|enum|union) "));
    QString nome = bruto;
    // The \1 puts back the delimiter the pattern consumed, so "std::pair<class a,struct b>"
    // becomes "std::pair<a,b>".
    nome.replace(palavras, QStringLiteral("\\1"));
    nome.replace(QStringLiteral("`anonymous namespace'"), QStringLiteral("(anonymous namespace)"));
    return nome;
}

QString nomeTipo(const std::type_info& tipo) {
#if defined(_MSC_VER)
    return nomeTipoDeMsvc(QString::fromLatin1(tipo.name()));
#elif defined(QV_DEMANGLE_ITANIUM)
    int estado = 0;
    const std::unique_ptr<char, decltype(&std::free)> nome(
        abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &estado), &std::free);
    // When demangling fails, with a nonzero estado or a null result, the mangled name is returned
    // rather than an empty one.
    return estado == 0 && nome ? QString::fromLatin1(nome.get()) : QString::fromLatin1(tipo.name());
#else
    return QString::fromLatin1(tipo.name());
#endif
}

} // namespace qv
