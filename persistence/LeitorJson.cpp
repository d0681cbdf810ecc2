/*
 * Parses JSON text into a NoJson tree by recursive descent, one Analisador per call. documento
 * skips a leading byte-order mark and blanks, reads one value and then accepts only blanks. valor
 * picks the kind by its first character; objeto and array call back into it one level deeper, and
 * past kProfundidadeMaxima the parse fails. Any syntax error returns an empty optional that each
 * caller passes up, so the result is the whole tree or nothing, with no error position. Numbers
 * stay as their source text.
 */
#include "persistence/LeitorJson.h"

namespace qv::LeitorJson {

namespace {

bool ehLetraAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool ehDigito(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int valorHex(char16_t c) {
    if (ehDigito(c)) return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Recursive descent over the text. Every read goes through atual() or
// consome(), which check the position against the end.
class Analisador {
public:
    explicit Analisador(QStringView texto) : texto_(texto) {}

    std::optional<NoJson> documento() {
        // U+FEFF is skipped only as the very first character.
        if (!noFim() && texto_[0] == QChar(0xFEFF)) ++pos_;
        pulaBrancos();
        auto valor = this->valor(0);
        pulaBrancos();
        // Text left after the value fails the whole parse, e.g. "1 2".
        if (!valor || !noFim()) return std::nullopt;
        return valor;
    }

private:
    bool noFim() const { return pos_ >= texto_.size(); }
    // The character at the position, or 0 at the end (never a valid token start).
    char16_t atual() const { return noFim() ? char16_t(0) : texto_[pos_].unicode(); }
    // Leaves the position unchanged on a mismatch, so optional tokens can be tried one after
    // another.
    bool consome(char16_t c) {
        if (noFim() || texto_[pos_].unicode() != c) return false;
        ++pos_;
        return true;
    }
    bool consome(QLatin1String palavra) {
        // The size test comes first, so a word cut off at the end, such as "nul", reads nothing
        // past the text.
        if (texto_.size() - pos_ < palavra.size() || texto_.sliced(pos_, palavra.size()) != palavra)
            return false;
        pos_ += palavra.size();
        return true;
    }
    void pulaBrancos() {
        while (!noFim()) {
            const char16_t c = texto_[pos_].unicode();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return;
            ++pos_;
        }
    }

    std::optional<NoJson> valor(int profundidade) {
        // The top value is depth 0, so values at depths 0 through 200 are read and one at 201
        // fails everything.
        if (profundidade > kProfundidadeMaxima) return std::nullopt;
        const char16_t c = atual();
        // The opening character is left for objeto, array or texto to consume.
        if (c == u'{') return objeto(profundidade);
        if (c == u'[') return array(profundidade);
        if (c == u'"') {
            auto t = texto();
            return t ? std::optional<NoJson>(NoJson::texto(*t)) : std::nullopt;
        }
        if (c == u'-' || ehDigito(c)) return numero();
        if (consome(QLatin1String("true"))) return NoJson::logico(true);
        if (consome(QLatin1String("false"))) return NoJson::logico(false);
        if (consome(QLatin1String("null"))) return NoJson();
        return std::nullopt;
    }

    std::optional<NoJson> objeto(int profundidade) {
        // valor saw '{' already, so this always succeeds.
        consome(u'{');
        std::vector<MembroJson> membros;
        pulaBrancos();
        if (consome(u'}')) return NoJson::objeto(std::move(membros));
        for (;;) {
            auto nome = chave();
            if (!nome) return std::nullopt;
            pulaBrancos();
            auto v = valor(profundidade + 1);
            if (!v) return std::nullopt;
            // Duplicate keys are all kept, in the order they appear.
            membros.push_back({std::move(*nome), std::move(*v)});
            pulaBrancos();
            if (consome(u'}')) return NoJson::objeto(std::move(membros));
            // A trailing comma fails too, since chave then meets '}'.
            if (!consome(u',')) return std::nullopt;
            pulaBrancos();
        }
    }

    // A quoted key and ':', or a bare identifier and ':' or '=' right after it.
    std::optional<QString> chave() {
        if (atual() == u'"') {
            auto nome = texto();
            pulaBrancos();
            if (!nome || !consome(u':')) return std::nullopt;
            return nome;
        }
        const char16_t primeiro = atual();
        if (!ehLetraAscii(primeiro) && primeiro != u'$' && primeiro != u'_') return std::nullopt;
        const qsizetype inicio = pos_++;
        while (ehLetraAscii(atual()) || ehDigito(atual()) || atual() == u'_')
            ++pos_;
        const QString nome = texto_.sliced(inicio, pos_ - inicio).toString();
        // A bare key needs its separator right after it: "a :1" fails here, while a quoted key may
        // have blanks before ':'.
        if (!consome(u':') && !consome(u'=')) return std::nullopt;
        return nome;
    }

    std::optional<NoJson> array(int profundidade) {
        consome(u'[');
        std::vector<NoJson> itens;
        pulaBrancos();
        if (consome(u']')) return NoJson::array(std::move(itens));
        for (;;) {
            auto v = valor(profundidade + 1);
            if (!v) return std::nullopt;
            itens.push_back(std::move(*v));
            pulaBrancos();
            if (consome(u']')) return NoJson::array(std::move(itens));
            // As in objects, "[1,]" fails because valor then meets ']'.
            if (!consome(u',')) return std::nullopt;
            pulaBrancos();
        }
    }

    std::optional<QString> texto() {
        consome(u'"');
        QString saida;
        while (!noFim()) {
            const char16_t c = texto_[pos_++].unicode();
            if (c == u'"') return saida;
            if (c != u'\\') {
                // Everything other than the quote and backslash is copied as it stands, raw
                // control characters included.
                saida += QChar(c);
                continue;
            }
            if (noFim()) return std::nullopt;
            const char16_t e = texto_[pos_++].unicode();
            switch (e) {
            case u'"':
                saida += u'"';
                break;
            case u'\\':
                saida += u'\\';
                break;
            case u'/':
                saida += u'/';
                break;
            case u'b':
                saida += u'\b';
                break;
            case u'f':
                saida += u'\f';
                break;
            case u'n':
                saida += u'\n';
                break;
            case u'r':
                saida += u'\r';
                break;
            case u't':
                saida += u'\t';
                break;
            case u'u': {
                if (texto_.size() - pos_ < 4) return std::nullopt;
                int codigo = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = valorHex(texto_[pos_++].unicode());
                    if (h < 0) return std::nullopt;
                    codigo = codigo * 16 + h;
                }
                // Each escape gives one UTF-16 unit, so a surrogate pair arrives as two escapes
                // that join by sitting side by side.
                saida += QChar(static_cast<char16_t>(codigo));
                break;
            }
            default:
                return std::nullopt;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    std::optional<NoJson> numero() {
        const qsizetype inicio = pos_;
        consome(u'-');
        // A leading 0 takes no more digits: "01" reads 0 and the caller then fails at the '1'.
        if (!consome(u'0')) {
            if (!ehDigito(atual())) return std::nullopt;
            while (ehDigito(atual()))
                ++pos_;
        }
        if (consome(u'.')) {
            if (!ehDigito(atual())) return std::nullopt;
            while (ehDigito(atual()))
                ++pos_;
        }
        if (consome(u'e') || consome(u'E')) {
            // At most one sign, either one.
            if (!consome(u'+')) consome(u'-');
            if (!ehDigito(atual())) return std::nullopt;
            while (ehDigito(atual()))
                ++pos_;
        }
        // The number's exact text is kept, e.g. "-1.5e3".
        return NoJson::numero(texto_.sliced(inicio, pos_ - inicio).toString());
    }

    // A view, not a copy: the text must outlive the Analisador, which it does inside le.
    QStringView texto_;
    qsizetype pos_ = 0;
};

} // namespace

std::optional<NoJson> le(QStringView texto) {
    return Analisador(texto).documento();
}

} // namespace qv::LeitorJson
