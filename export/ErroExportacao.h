#pragma once

#include "platform/Erro.h"

namespace qv {

// A row that could not be copied: the message is the failing column's name,
// the text the user is shown.
class ErroColuna : public Erro {
public:
    using Erro::Erro;
};

} // namespace qv
