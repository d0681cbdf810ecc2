#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace qv {

struct MembroJson;

// One value of a parsed JSON text. Numbers keep the text they were written
// with, so an integer is never taken through a double.
class NoJson {
public:
    enum class Tipo { Objeto, Array, Texto, Numero, Verdadeiro, Falso, Nulo };

    NoJson() = default; // null
    static NoJson texto(const QString& valor);
    static NoJson numero(const QString& lexema);
    static NoJson logico(bool valor);
    static NoJson objeto(std::vector<MembroJson> membros);
    static NoJson array(std::vector<NoJson> itens);

    Tipo tipo() const { return tipo_; }
    bool ehNulo() const { return tipo_ == Tipo::Nulo; }
    // Members in document order, repeated names included.
    const std::vector<MembroJson>& membros() const { return membros_; }
    const std::vector<NoJson>& itens() const { return itens_; }

    // The value's text: a string's content, a number as written, "true" /
    // "false", empty for null, the JSON text of an object or array.
    QString comoTexto() const;
    // Null, text, a 64-bit integer when the number is one, otherwise a
    // double (the number's text when it has no finite double); objects and
    // arrays as their JSON text.
    QVariant comoVariant() const;
    // Standard JSON text, without blanks.
    QString paraJson() const;

    friend bool operator==(const NoJson& a, const NoJson& b);

private:
    void escreve(QString& saida) const;

    Tipo tipo_ = Tipo::Nulo;
    QString valor_;
    std::vector<MembroJson> membros_;
    std::vector<NoJson> itens_;
};

struct MembroJson {
    QString nome;
    NoJson valor;
    friend bool operator==(const MembroJson&, const MembroJson&) = default;
};

} // namespace qv
