/*
 * Grabs every screen that shares the primary screen's virtual desktop, paints each one at its
 * place in a single image and writes that image as a BMP file.
 */
#include "dialogs/CapturaTela.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace qv {

bool capturaTelaBmp(const QString& caminho) {
    const QScreen* principal = QGuiApplication::primaryScreen();
    if (!principal) return false;
    const QRect area = principal->virtualGeometry();
    if (area.width() <= 0 || area.height() <= 0) return false;

    // Black fills any part of the bounding rectangle that no screen covers.
    QImage imagem(area.size(), QImage::Format_RGB888);
    imagem.fill(Qt::black);
    bool algumaTela = false;
    {
        QPainter pintor(&imagem);
        for (QScreen* tela : principal->virtualSiblings()) {
            // Window 0 grabs the whole screen; a screen that gives nothing is skipped.
            const QPixmap foto = tela->grabWindow(0);
            if (foto.isNull()) continue;
            const QRect g = tela->geometry();
            // Drawn at the screen's place and size in device-independent
            // pixels, whatever the screen's scale.
            pintor.drawPixmap(QRect(g.topLeft() - area.topLeft(), g.size()), foto);
            algumaTela = true;
        }
    }
    // The painter went out of scope above, so the image is finished before it is saved.
    if (!algumaTela) return false;
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) return false;
    return imagem.save(caminho, "BMP");
}

} // namespace qv
