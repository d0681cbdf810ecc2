/*
 * Builds and reads NoJson values. Each factory sets the type tag plus at most one payload: text,
 * members or items. comoTexto and comoVariant convert scalars directly and fall back to the
 * serialised JSON text for objects and arrays. escreve writes compact JSON recursively into one
 * shared buffer. Number text is kept exactly as given from construction to output.
 */
#include "persistence/NoJson.h"

#include "persistence/ConversaoVariant.h"
#include "persistence/TextoJson.h"
#include "persistence/TextoNumero.h"

#include <limits>

namespace qv {

NoJson NoJson::texto(const QString& valor) {
    NoJson no;
    no.tipo_ = Tipo::Texto;
    no.valor_ = valor;
    return no;
}

// The lexeme is stored unchecked and escreve emits it verbatim, so the output is valid JSON only
// when the lexeme is a valid JSON number.
NoJson NoJson::numero(const QString& lexema) {
    NoJson no;
    no.tipo_ = Tipo::Numero;
    no.valor_ = lexema;
    return no;
}

// The Boolean lives only in the tag; valor_ stays empty.
NoJson NoJson::logico(bool valor) {
    NoJson no;
    no.tipo_ = valor ? Tipo::Verdadeiro : Tipo::Falso;
    return no;
}

NoJson NoJson::objeto(std::vector<MembroJson> membros) {
    NoJson no;
    no.tipo_ = Tipo::Objeto;
    no.membros_ = std::move(membros);
    return no;
}

NoJson NoJson::array(std::vector<NoJson> itens) {
    NoJson no;
    no.tipo_ = Tipo::Array;
    no.itens_ = std::move(itens);
    return no;
}

QString NoJson::comoTexto() const {
    switch (tipo_) {
    case Tipo::Texto:
    case Tipo::Numero:
        return valor_;
    case Tipo::Verdadeiro:
        return QStringLiteral("true");
    case Tipo::Falso:
        return QStringLiteral("false");
    case Tipo::Nulo:
        return {};
    case Tipo::Objeto:
    case Tipo::Array:
        // Containers leave the switch and fall through to their JSON text.
        break;
    }
    return paraJson();
}

QVariant NoJson::comoVariant() const {
    switch (tipo_) {
    case Tipo::Nulo:
        return ConversaoVariant::nulo();
    case Tipo::Texto:
        return valor_;
    case Tipo::Verdadeiro:
        return true;
    case Tipo::Falso:
        return false;
    case Tipo::Numero: {
        constexpr qint64 kMin = std::numeric_limits<qint64>::min();
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        // The integer is tried first over the full qint64 range, so "9007199254740993" keeps every
        // digit. "1.5" or an integer beyond the range goes on to double, and text that fits
        // neither is returned as it is.
        if (const auto n = TextoNumero::leInteiro(valor_, kMin, kMax))
            return QVariant::fromValue(*n);
        if (const auto d = TextoNumero::leDouble(valor_)) return *d;
        return valor_;
    }
    case Tipo::Objeto:
    case Tipo::Array:
        break;
    }
    return paraJson();
}

QString NoJson::paraJson() const {
    QString saida;
    escreve(saida);
    return saida;
}

// The result is appended to the caller's buffer, so nested values share one string; recursion
// depth equals nesting depth.
void NoJson::escreve(QString& saida) const {
    switch (tipo_) {
    case Tipo::Nulo:
        saida += QLatin1String("null");
        return;
    case Tipo::Verdadeiro:
        saida += QLatin1String("true");
        return;
    case Tipo::Falso:
        saida += QLatin1String("false");
        return;
    case Tipo::Numero:
        saida += valor_;
        return;
    case Tipo::Texto:
        TextoJson::aspas(valor_, saida);
        return;
    case Tipo::Array:
        saida += QLatin1Char('[');
        for (size_t i = 0; i < itens_.size(); ++i) {
            if (i > 0) saida += QLatin1Char(',');
            itens_[i].escreve(saida);
        }
        saida += QLatin1Char(']');
        return;
    case Tipo::Objeto:
        saida += QLatin1Char('{');
        // Members are written in stored order, so repeated names appear repeatedly.
        for (size_t i = 0; i < membros_.size(); ++i) {
            if (i > 0) saida += QLatin1Char(',');
            // Member names go through the same quoting as text values.
            TextoJson::aspas(membros_[i].nome, saida);
            saida += QLatin1Char(':');
            membros_[i].valor.escreve(saida);
        }
        saida += QLatin1Char('}');
        return;
    }
}

// All four fields are compared and numbers compare by their text, so "1.0" and "1" are different
// values.
bool operator==(const NoJson& a, const NoJson& b) {
    return a.tipo_ == b.tipo_ && a.valor_ == b.valor_ && a.membros_ == b.membros_ &&
           a.itens_ == b.itens_;
}

} // namespace qv
