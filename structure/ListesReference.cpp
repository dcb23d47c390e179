#include "ListesReference.h"

#include "Database.h"
#include "Exceptions.h"
#include "GridList.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString Normaliser(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        if (c == QLatin1Char(' ')) continue;
        r.append(c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c);
    }
    return r;
}

QString Echapper(const QString& texte)
{
    QString p = texte;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    p.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    p.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p;
}
} // namespace

bool MemeNom(const QString& a, const QString& b)
{
    return Normaliser(a) == Normaliser(b);
}

QString MotifContient(const QString& texte)
{
    return QLatin1Char('%') + Echapper(texte) + QLatin1Char('%');
}

QString MotifDebut(const QString& texte)
{
    return Echapper(texte) + QLatin1Char('%');
}

void AfficherLignes(QTableWidget* grille, TDataSet* data, const QStringList& champs,
                   const std::function<QString(const QString&, const QVariant&)>& format)
{
    const QSignalBlocker bloque(grille);
    grille->clearContents();
    grille->setRowCount(data->RecordCount());
    int ligne = 0;
    for (data->First(); !data->Eof(); data->Next(), ++ligne)
        for (int c = 0; c < champs.size(); ++c) {
            const QVariant v = data->FieldByName(champs[c]).Value();
            grille->setItem(ligne, c, new QTableWidgetItem(format ? format(champs[c], v) : v.toString()));
        }
    data->First();
    if (ligne > 0) grille->setCurrentCell(0, 0);
}

void SuivreGrille(QTableWidget* grille, TDataSet* data)
{
    QObject::connect(grille, &QTableWidget::currentCellChanged, grille, [data](int row) {
        if (row >= 0 && row < data->RecordCount()) data->SetRecNo(row + 1);
    });
}

bool Refuser(const QString& texte, TMsgDlgType type)
{
    PlayFailureSound();
    MessageDlg(texte, type, mbOK);
    return false;
}

void Majuscules(QLineEdit* champ)
{
    QObject::connect(champ, &QLineEdit::textChanged, champ, [champ](const QString& texte) {
        const QString haut = texte.toUpper();
        if (haut == texte) return;
        const int curseur = champ->cursorPosition();
        champ->setText(haut);
        champ->setCursorPosition(curseur);
    });
}

bool SansErreur(const std::function<void()>& lecture)
{
    try {
        lecture();
        return true;
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return false;
    }
}

void OuvrirListe(TSQLQuery* query, TClientDataSet* data, const QString& sql, const QMap<QString, QVariant>& params)
{
    query->SQLConnection = TQDataModule->TQSQLConnection;
    try {
        TTQDataModule::OpenChain(query, data, sql, params);
    } catch (const std::exception& e) {
        data->Close();
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

bool ExisteLigne(const QString& sql, const QMap<QString, QVariant>& params)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1, sql, params);
    const bool r = !dm->ClientDataSetDonnees1->IsEmpty();
    dm->ClientDataSetDonnees1->Close();
    return r;
}

QHBoxLayout* CreerBoutonsListe(QWidget* owner, QPushButton*& nouveau, QPushButton*& modifier, QPushButton*& supprimer,
                               QPushButton*& fermer)
{
    nouveau = CreerBouton(owner, "BitBtnNouveau", QStringLiteral("Nouveau"));
    modifier = CreerBouton(owner, "BitBtnModifier", QStringLiteral("Modifier"));
    supprimer = CreerBouton(owner, "BitBtnSupprimer", QStringLiteral("Supprimer"));
    fermer = CreerBouton(owner, "BitBtnFermer", QStringLiteral("Fermer"));
    return RangeeBoutons({nouveau, modifier, supprimer}, fermer);
}

void DisposerSaisie(QDialog* dialogue, QFormLayout* champs, QPushButton*& enregistrer, QPushButton*& fermer)
{
    enregistrer = CreerBouton(dialogue, "BitBtnEnregistrer", QStringLiteral("&Enregistrer"));
    fermer = CreerBouton(dialogue, "BitBtnFermer", QStringLiteral("&Fermer"));
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(enregistrer);
    boutons->addWidget(fermer);
    auto* v = new QVBoxLayout(dialogue);
    v->addLayout(champs);
    v->addLayout(boutons);
}

bool SaisieRefusee(const std::function<QString(bool* avecSon)>& refus)
{
    try {
        bool son = false;
        if (const QString r = refus(&son); !r.isEmpty()) {
            TQDataModule->CloseAllDataSet();
            if (son) Refuser(r, TMsgDlgType::mtError);
            else MessageDlg(r, TMsgDlgType::mtError, mbOK);
            return true;
        }
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return true;
    }
    return false;
}

bool SupprimerLigneConfirmee(TDataSet* data, const QString& aucune, const QString& question, bool sonSiNon,
                             const std::function<QString(int id)>& refus, const std::function<bool(int id)>& supprimer)
{
    if (data->IsEmpty()) return Refuser(aucune);
    const int id = data->FieldByName(QStringLiteral("id")).AsInteger();
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) {
        if (sonSiNon) PlayFailureSound();
        return false;
    }
    if (!ControleAccepte([&] { return refus(id); }, TMsgDlgType::mtError)) return false;
    return supprimer(id);
}

bool ControleAccepte(const std::function<QString()>& refus, TMsgDlgType type)
{
    QString r;
    if (!SansErreur([&] { r = refus(); })) return false;
    if (!r.isEmpty()) return Refuser(r, type);
    return true;
}

void CreerBoutonsPanneau(QWidget* panneau, QPushButton*& valider, QPushButton*& annuler, QPushButton*& fermer,
                         const char* nomValider, const char* nomAnnuler, const char* nomFermer)
{
    valider = CreerBouton(panneau, nomValider, QStringLiteral("&Valider"));
    annuler = CreerBouton(panneau, nomAnnuler, QStringLiteral("&Annuler"));
    fermer = CreerBouton(panneau, nomFermer, QStringLiteral("Fe&rmer"));
}

void DisposerPanneau(QWidget* panneau, QFormLayout* champs, std::initializer_list<QPushButton*> boutons)
{
    auto* ligne = new QHBoxLayout;
    ligne->addStretch();
    for (QPushButton* b : boutons) ligne->addWidget(b);
    auto* v = new QVBoxLayout(panneau);
    v->addLayout(champs);
    v->addLayout(ligne);
}
