#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QStringList>

namespace qv {

class ArquivoIni;

// How the program reaches the update service and where a package may come
// from ([atualizacao] of arquivo.ini).
struct ConfiguracaoAtualizacao {
    QString endereco; // the service's base address; empty: nothing is asked
    QString usuario;
    QString token;           // the service's password: never written anywhere
    QStringList hostsPacote; // empty: only the service's host
    QString certificadoCa;   // extra trusted authority (PEM); empty: the system's only
    bool pacoteHttp = false; // a package may come over plain HTTP
    // The version request and a package's size question, from start to the
    // last byte (a reply that trickles in counts); a package transfer that
    // stalls this long.
    int tempoLimiteMs = 30000;
    qint64 limiteRespostaBytes = 64 * 1024;         // the version service's answer
    qint64 limitePacoteBytes = 512LL * 1024 * 1024; // a package, and what it unpacks to

    // Hosts a package may be downloaded from, lower case.
    QStringList hostsPermitidos() const;
    // The system's trusted authorities plus certificadoCa, verification on.
    QSslConfiguration configuracaoTls() const;
};

ConfiguracaoAtualizacao lerConfiguracaoAtualizacao(const ArquivoIni& ini);

} // namespace qv
