#pragma once

#include <QString>

#include <typeinfo>

namespace qv {

// A type's name as the source writes it ("qv::TPrograma"), the same whichever
// compiler built the program: the entity metadata is keyed by it.
QString nomeTipo(const std::type_info& tipo);

// MSVC's type_info::name() form ("class qv::TPrograma") without the
// class/struct/enum/union words, with anonymous namespaces written as GCC
// writes them. Plain text work, so it is checked on every platform.
QString nomeTipoDeMsvc(const QString& bruto);

} // namespace qv
