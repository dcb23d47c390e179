/*
 * Runs the grid in which late arrivals and detentions are typed side by side for one class and
 * sequence. The opener calls Preparer with the mode, the class, the sequence and the rows, already
 * read; this dialog does not query them itself. BitBtnEnregistrerClick sends the whole grid to
 * EnregistrerRetardsConsignes, and either marks it as saved or, on a conflict, takes back the
 * current rows.
 */
#include "enregsanc1U.h"

#include "Dialogs.h"
#include "DonneesSanctions.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "GrilleHeures.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TEnregSanc1::TEnregSanc1(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("EnregSanc1"));
    // Makes a field that displays a value but cannot be edited: the class and the sequence are
    // fixed by the opener, and the rows belong to them.
    auto champ = [this](const char* nom) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nom));
        e->setReadOnly(true);
        e->setEnabled(false);
        return e;
    };
    EditCodeClasse = champ("EditCodeClasse");
    EditSequence = champ("EditSequence");
    SG1 = new QTableWidget(this);
    SG1->setObjectName(QStringLiteral("SG1"));
    Grille = new TGrilleHeures(SG1,
                               {QStringLiteral("Matricule"), QStringLiteral("Noms et Prénoms"), QStringLiteral("Retard"),
                                QStringLiteral("Consigne")},
                               {80, 300, 70, 70}, QColor(0xA6, 0xCA, 0xF0));
    BitBtnEnregistrer = CreerBouton(this, "BitBtnEnregistrer", QStringLiteral("&Enregistrer"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));
    auto* haut = new QFormLayout;
    haut->addRow(QStringLiteral("Classe :"), EditCodeClasse);
    haut->addRow(QStringLiteral("Séquence :"), EditSequence);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(SG1, 1);
    v->addLayout(RangeeBoutons({BitBtnEnregistrer}, BitBtnFermer));
    resize(580, 560);
    Garde = new TGardeSaisie(this, {SG1});
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, [this] { BitBtnEnregistrerClick(); });
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::close);
}

TEnregSanc1::~TEnregSanc1()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// App is stored before the caption is chosen, since both the caption and the later write depend on
// it: 1 gives new entries, any other value, such as the 0 passed by the consultation, gives
// corrections.
void TEnregSanc1::Preparer(quint8 app, const QString& CodeClasse, const QString& Sequence, const QVector<TLigneHeures>& Lignes)
{
    App = app;
    Seq = Sequence;
    EditCodeClasse->setText(CodeClasse);
    EditSequence->setText(Sequence);
    Grille->Remplir(Lignes);
    MenuOuverture::Legende(this, App == 1 ? QStringLiteral(" -- Enregistrer Conduite disciplinaire séquentielle")
                                          : QStringLiteral(" - Modifier la Conduite disciplinaire séquentielle"));
}

void TEnregSanc1::BitBtnEnregistrerClick()
{
    TBilanGrilleHeures bilan;
    try {
        // The class code is read back from the disabled field that Preparer filled, so that field
        // must keep the code itself and not a label.
        bilan = EnregistrerRetardsConsignes(EditCodeClasse->text(), Seq, Grille->Lignes(), App == 1);
    } catch (const std::exception& e) {
        // The data sets are closed before the message box is shown. On an exception the method
        // returns early, so neither Grille nor Garde is marked as saved.
        TQDataModule->CloseAllDataSet();
        // Rows changed on another workstation: the grid shows them as they are now.
        if (auto* c = dynamic_cast<const EGrilleHeuresChangee*>(&e)) Grille->Reprendre(c->Lignes);
        MontrerEchecEcriture(e);
        return;
    }
    // Reached only when the write succeeded. Both are told: Grille holds the rows that a later
    // save will send, and Garde decides whether closing must ask about unsaved typing.
    Grille->Enregistree();
    Garde->Enregistre();
    PlaySuccessSound();
    MessageDlg(MessageGrilleEnregistree(QStringLiteral("Retards et consignes"), QStringLiteral("enregistrés"), EditCodeClasse->text(), Seq,
                                        bilan),
               TMsgDlgType::mtInformation, mbOK);
}
