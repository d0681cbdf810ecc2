#pragma once

#include <QString>
#include <stdexcept>

namespace qv {

// An error of our own whose message is shown to the user as it stands;
// what() holds the same text in UTF-8.
class Erro : public std::runtime_error {
public:
    explicit Erro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const noexcept { return mensagem_; }

private:
    QString mensagem_;
};

// The message of any error: ours and the database layer's carry it in what()
// as UTF-8.
inline QString mensagemDe(const std::exception& erro) {
    return QString::fromUtf8(erro.what());
}

} // namespace qv
