#include "AProposU.h"

#include "AccueilU.h"
#include "TALVENFonctionsU.h"

#include <QLabel>
#include <QPushButton>

TAPropos::TAPropos(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("APropos"));
    setWindowTitle(QStringLiteral("A Propos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 190);

    Image1 = new TImageBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->Stretch = true;
    Image1->setGeometry(16, 16, 229, 115);
    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setGeometry(0, 64, 140, 20);
    BitBtn1 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(290, 145, 95, 30);
    connect(BitBtn1, &QPushButton::clicked, this, &TAPropos::BitBtn1Click);
}

void TAPropos::FormShow()
{
    LabelVersion->move(Image1->x() + Image1->width(), LabelVersion->y());
}

void TAPropos::showEvent(QShowEvent* event)
{
    FormShow();
    CenterForm(this);
    QDialog::showEvent(event);
}
