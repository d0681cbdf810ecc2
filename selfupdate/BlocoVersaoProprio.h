#pragma once

#include "selfupdate/MontaBlocoVersao.h"

#include <iterator>

namespace qv {

// This program's own version block. The update check reads it back from the
// executable file, so the service is asked about the version that really runs.
namespace detalhe {

inline constexpr montagem::ParTexto kTextosPrograma[] = {
    {u"CompanyName", u"Norvalt"},
    {u"FileDescription", u"Sincronismo dos caixas offline"},
    {u"FileVersion", u"62.0.0.0"},
    {u"InternalName", u"QuorvanteRevezezidiDAR"},
    {u"OriginalFilename", u"QuorvanteRevezezidiDAR.exe"},
    {u"ProductName", u"QuorvanteRevezezidiDAR"},
    {u"ProductVersion", u"62.0.0.0"},
};

inline constexpr montagem::DadosVersao kDadosPrograma{
    {62, 0, 0, 0}, 0x0416, 1200, kTextosPrograma, std::size(kTextosPrograma)};

} // namespace detalhe

inline constexpr auto kBlocoVersaoPrograma =
    montagem::monta<montagem::tamanho(detalhe::kDadosPrograma)>(detalhe::kDadosPrograma);

} // namespace qv
