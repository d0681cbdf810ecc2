#pragma once

namespace qv {

namespace db {
class RowEditor;
} // namespace db
struct LinhaTerminal;

struct AmbienteImportacao;
struct LidoNoTerminal;

// Copies the sale's XML documents (`lido`) under the central sale key. False when a
// failure, logged under "RecebeXML", stopped it.
// `vendaNova`: the sale was appended in this delivery, so nothing is looked up.
bool RecebeXML(const AmbienteImportacao& ambiente, long long vendaCentral,
               const LidoNoTerminal& lido, bool vendaNova = false);

// The central copy of one XML document, ready to apply; the arguments of
// preparaImportado.
void preparaXML(const AmbienteImportacao& ambiente, db::RowEditor& alvo, long long vendaCentral,
                const LinhaTerminal& linha, bool vendaNova, bool avisaColuna = true);
// Copies the promotion-service request log of the sale (`lido`) under the central
// sale key. False when a failure, logged under "RecebeLogST", stopped it.
bool RecebeLogST(const AmbienteImportacao& ambiente, long long vendaCentral,
                 const LidoNoTerminal& lido, bool vendaNova = false);
// The central copy of one request-log row, ready to apply.
void preparaLogST(const AmbienteImportacao& ambiente, db::RowEditor& alvo, long long vendaCentral,
                  const LinhaTerminal& linha, bool vendaNova, bool avisaColuna = true);

} // namespace qv
