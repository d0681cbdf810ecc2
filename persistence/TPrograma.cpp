/*
 * Declares TPrograma's mapping: table "programas" with alias "p", then seven properties, each read
 * and written through its getter and setter and mapped to a lower-case column. The call order here
 * is the property order used for lookups. Only Codprogramas carries a key marker.
 */
#include "persistence/TPrograma.h"

#include "persistence/RegistroEntidade.h"

namespace qv {

void TPrograma::registra(RegistroEntidade& registro) const {
    registro.atributo(Tabela("programas", "", "p"));
    // Only the PostgreSQL key marker is set, so under the other dialect chave is false for every
    // property, and atualizavel keeps Codprogramas.
    registro.propriedade("Codprogramas", &TPrograma::Codprogramas, &TPrograma::SetCodprogramas,
                         Campo("codprogramas"), Marcador::PKPg);
    registro.propriedade("Nomeprograma", &TPrograma::Nomeprograma, &TPrograma::SetNomeprograma,
                         Campo("nomeprograma"), FormatField(100, 0));
    registro.propriedade("Obs", &TPrograma::Obs, &TPrograma::SetObs, Campo("obs"),
                         FormatField(80, 0));
    // Versao and Url have no FormatField, so tamanhoMaximo and casasDecimais give 0 for them.
    registro.propriedade("Versao", &TPrograma::Versao, &TPrograma::SetVersao, Campo("versao"));
    registro.propriedade("Projeto", &TPrograma::Projeto, &TPrograma::SetProjeto, Campo("projeto"),
                         FormatField(200, 0));
    registro.propriedade("Url", &TPrograma::Url, &TPrograma::SetUrl, Campo("url"));
    registro.propriedade("Nomeexe", &TPrograma::Nomeexe, &TPrograma::SetNomeexe, Campo("nomeexe"),
                         FormatField(100, 0));
}

} // namespace qv
