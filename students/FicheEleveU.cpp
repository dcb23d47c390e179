#include "FicheEleveU.h"

#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

TPhotoChoisie LirePhotoEleve(const QString& Fichier, const QString& ExtensionAffichee)
{
    TPhotoChoisie r;
    const QFileInfo info(Fichier);
    if (QLatin1Char('.') + info.suffix().toUpper() != QLatin1String(".BMP")) {
        r.Refus = QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension ") + ExtensionAffichee;
        return r;
    }
    if (info.size() > TailleMaximalePhotoEleve) {
        r.Refus = QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko.");
        return r;
    }
    // A file named .bmp that holds no readable picture would be stored as an empty photo.
    if (!r.Image.load(Fichier) || r.Image.isNull()) {
        r.Image = QImage();
        r.Refus = QStringLiteral("Le fichier « %1 » n'est pas une image lisible.").arg(info.fileName());
    }
    return r;
}

QByteArray DonneesPhotoEleve(const QImage& Image)
{
    return TParametre::PictureToBlob(Image);
}

void AfficherPhotoEleve(QLabel* Cadre, const QImage& Image)
{
    if (Image.isNull())
        Cadre->clear();
    else
        Cadre->setPixmap(QPixmap::fromImage(Image));
}

void SaisieMajusculesEleve(QLineEdit* Edit)
{
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString& t) {
        const QString upper = t.toUpper();
        if (upper == t) return;
        const int pos = Edit->cursorPosition();
        Edit->setText(upper);
        Edit->setCursorPosition(pos);
    });
}

void LierBoutonsSexe(QRadioButton* Masculin, QRadioButton* Feminin)
{
    Masculin->setAutoExclusive(false);
    Feminin->setAutoExclusive(false);
    QObject::connect(Masculin, &QRadioButton::clicked, Masculin, [Masculin, Feminin] {
        Masculin->setChecked(true);
        Feminin->setChecked(false);
    });
    QObject::connect(Feminin, &QRadioButton::clicked, Feminin, [Masculin, Feminin] {
        Feminin->setChecked(true);
        Masculin->setChecked(false);
    });
}

QString QuestionHomonymes(const QString& Nom, const QString& Prenom, const QString& Exclu)
{
    QString sql = QStringLiteral(
        "SELECT P.mat, P.nom, P.pnom, E.idclasse FROM personne P, eleve E WHERE REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, '', "
        "P.pnom)), ' ', '') = :param AND P.mat = E.mat");
    QMap<QString, QVariant> params{{QStringLiteral("param"), QString(Nom + Prenom).remove(QLatin1Char(' '))}};
    if (!Exclu.isEmpty()) {
        sql += QStringLiteral(" AND E.mat <> :param2");
        params.insert(QStringLiteral("param2"), Exclu);
    }
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d, sql, params);
    if (d->IsEmpty()) {
        d->Close();
        return QString();
    }
    QString texte = QStringLiteral("Il existe un ou plusieurs élèves ayant le même nom:\r\n");
    for (d->First(); !d->Eof(); d->Next())
        texte += d->FieldByName(QStringLiteral("mat")).AsString() + QStringLiteral(" - ") + d->FieldByName(QStringLiteral("nom")).AsString()
                 + QLatin1Char(' ') + d->FieldByName(QStringLiteral("pnom")).AsString() + QStringLiteral(" classe de ")
                 + d->FieldByName(QStringLiteral("idclasse")).AsString() + QStringLiteral("\r\n");
    d->Close();
    return texte + QStringLiteral("\r\nVoulez-vous quand même enregistrer cet élève?");
}
