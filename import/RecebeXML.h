#pragma once

namespace qv {

struct AmbienteImportacao;
struct LidoNoTerminal;

// Copies the sale's XML documents (`lido`) under the central sale key. False when a
// failure, logged under "RecebeXML", stopped it.
// `vendaNova`: the sale was appended in this delivery, so nothing is looked up.
bool RecebeXML(const AmbienteImportacao& ambiente, long long vendaCentral, const LidoNoTerminal& lido,
               bool vendaNova = false);

// Copies the promotion-service request log of the sale (`lido`) under the central
// sale key. False when a failure, logged under "RecebeLogST", stopped it.
bool RecebeLogST(const AmbienteImportacao& ambiente, long long vendaCentral, const LidoNoTerminal& lido,
                 bool vendaNova = false);

} // namespace qv
