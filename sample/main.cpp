/*
 * Starts a Qt console application and hands its arguments and output streams to
 * executaLinhaComando, whose return becomes the exit code.
 */
#include "sample/LinhaComando.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QuorvanteLojaExemplo"));
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    return qv::sample::executaLinhaComando(QCoreApplication::arguments(), saida, erros);
}
