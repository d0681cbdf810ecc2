#pragma once

#include "persistence/NoJson.h"

#include <QString>

namespace qv {

class TclEntidade;
class TclListaObjetos;

// An entity's JSON form, and a list's: filling from a parsed tree and writing.
namespace FormaJson {

// An object fills the entity member by member; anything else sets nothing.
// A member whose value cannot be stored raises qv::Erro
// "Erro no SetValue() da propriedade [<name>]" and a line with the cause.
void preenche(TclEntidade& entidade, const NoJson& no);
// An array adds one new item per element, each filled from it; anything else
// adds nothing.
void preenche(TclListaObjetos& lista, const NoJson& no);

void escreve(const TclEntidade& entidade, QString& saida);
void escreve(const TclListaObjetos& lista, QString& saida);

} // namespace FormaJson
} // namespace qv
