/*
 * Runs a modal grid with one row per student and, in columns 2 to 4, the weights of up to three
 * assignments, then hands the accepted weights back to the caller. Demander drives it: Remplir
 * sets the columns and adds the rows, and closing goes through done. ListeDevoirs ties a cell to
 * the mark behind it, and a cell is checked, saved or compared only when EstCelluleModifiable
 * finds a modifiable mark there. Saving checks all rows before it stores the answer and raises the
 * caller's flag, which done reads to know whether closing would lose typed weights.
 */
#include "CorrigeProportionU.h"

#include "Dialogs.h"
#include "QuestionFermeture.h"
#include "Exceptions.h"
#include "GrilleNombre.h"
#include "MenuRegistry.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The key needs no separator because the column is a single digit, 2 to 4: the last character is
// the column and what stands before it is the row. Row 1, column 2 gives "12" and row 11, column 2
// gives "112".
QString Cle(int row, int col)
{
    return QString::number(row) + QString::number(col);
}

QString MessageReel()
{
    return QStringLiteral("Erreur: Vous devez entrer un réel. \n\rLe séparateur décimal est: ") + SeparateursDecimaux();
}

const QString MessageDecimales = QStringLiteral("Une proportion s'écrit avec deux décimales au plus.");

const QString MessageCent = QStringLiteral("La proportion doit être inférieure ou égale à 100%");

// A weight cell: 0 to 100, two decimals; its refusals in this form's words, in plain boxes, each
// after the text refused.
TRegleNombre ReglePoids()
{
    TRegleNombre r;
    r.Bas = 0;
    r.Haut = 100;
    r.Decimales = 2;
    r.Dire = [](TRefusNombre refus, const QString& texte) {
        switch (refus) {
        case TRefusNombre::Haut:
            PlayFailureSound();
            ShowMessage(NommerRefus(texte, MessageCent));
            break;
        case TRefusNombre::Negatif:
            ShowMessage(QStringLiteral("« %1 » est refusé : une proportion ne peut pas être négative (entre 0 et 100).").arg(texte));
            break;
        case TRefusNombre::Decimales: ShowMessage(NommerRefus(texte, MessageDecimales)); break;
        case TRefusNombre::PasUnNombre: ShowMessage(NommerRefus(texte, MessageReel())); break;
        default:
            // Enter or an arrow on a cell that holds no number yet (emptied, a lone separator).
            ShowMessage(QStringLiteral("Erreur: Vous devez entrer un réel \r\nle séparateur décimal est: ") + SeparateursDecimaux());
        }
    };
    return r;
}
} // namespace

QString MessageCorrectionAbandonnee(const QString& Rien, const QString& Suite)
{
    return QStringLiteral("Correction des proportions fermée sans enregistrer : ") + Rien + QLatin1Char('.') +
           (Suite.isEmpty() ? QString() : QStringLiteral("\r\n") + Suite);
}

const QString TCorrigeProportionForm::QuestionAbandon =
    QStringLiteral("Les proportions saisies n'ont pas été enregistrées.\r\nSi vous fermez cette fenêtre, l'enregistrement est annulé "
                   "et aucune note n'est enregistrée.\r\nVoulez-vous fermer sans enregistrer ?");

TCorrigeProportionForm::TCorrigeProportionForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CorrigeProportionForm"));
    LabelEleve = new QLabel(QStringLiteral("Correction des Proportions"), this);
    LabelEleve->setAlignment(Qt::AlignCenter);
    StringGridDonnee = new QTableWidget(0, 5, this);
    StringGridDonnee->setObjectName(QStringLiteral("StringGridDonnee"));
    StringGridDonnee->verticalHeader()->hide();
    StringGridDonnee->verticalHeader()->setDefaultSectionSize(23);
    StringGridDonnee->setAlternatingRowColors(true);
    StringGridDonnee->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridDonnee->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGridDonnee->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #FFE0FF; color: blue; }"));
    // The view does not own its delegate, so the grid is given as its parent and deletes it.
    StringGridDonnee->setItemDelegate(new TDelegueNombre(StringGridDonnee, ReglePoids(), [](double v) { return FormatNote(v); }));
    ButtonEnregistrer = new QPushButton(QStringLiteral("&Enregistrer"), this);
    ButtonEnregistrer->setObjectName(QStringLiteral("ButtonEnregistrer"));
    ButtonFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LabelEleve);
    l->addWidget(StringGridDonnee);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ButtonEnregistrer);
    b->addWidget(ButtonFermer);
    l->addLayout(b);
    resize(720, 480);
    connect(ButtonEnregistrer, &QPushButton::clicked, this, &TCorrigeProportionForm::ButtonEnregistrerClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::reject);
    // Leaving a cell rewrites its text; rows being added by AjouterEleve must not set off that
    // work, hence the flag.
    connect(StringGridDonnee, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
        if (!chargement_) CelluleSelectionnee(r, c);
    });
}

void TCorrigeProportionForm::Preparer(quint8 Appel, const QList<const TCDevoir*>& Devoirs)
{
    // Titles and ids are filled up to three whatever the list holds: a missing or null assignment
    // gives an empty title and id 0, so the header gets its five labels and idsDevoirs_ its three
    // entries.
    QStringList titres;
    QList<int> ids;
    for (int i = 0; i < 3; ++i) {
        const TCDevoir* d = i < Devoirs.size() ? Devoirs[i] : nullptr;
        titres << (d ? d->GetIntitule() : QString());
        ids << (d ? d->GetId() : 0);
    }
    Colonnes(Appel, titres, ids);
}

void TCorrigeProportionForm::Preparer(quint8 Appel, const QList<TDevoirConfigure>& Devoirs)
{
    QStringList titres;
    QList<int> ids;
    for (int i = 0; i < 3; ++i) {
        titres << (i < Devoirs.size() ? Devoirs[i].Intitule : QString());
        ids << (i < Devoirs.size() ? Devoirs[i].Id : 0);
    }
    Colonnes(Appel, titres, ids);
}

void TCorrigeProportionForm::Colonnes(quint8 Appel, const QStringList& Titres, const QList<int>& Ids)
{
    appel = Appel;
    ListeDevoirs.clear();
    idsDevoirs_ = Ids;
    StringGridDonnee->setRowCount(0);
    StringGridDonnee->setHorizontalHeaderLabels(QStringList{QStringLiteral("Matricule"), QStringLiteral("Nom(s) et Prénom(s)")} + Titres);
    StringGridDonnee->setColumnWidth(0, 80);
    StringGridDonnee->setColumnWidth(1, 320);
    for (int c = 2; c <= 4; ++c) StringGridDonnee->setColumnWidth(c, 75);
}

void TCorrigeProportionForm::AjouterEleve(const QString& Matricule, const QString& Nom, const QVector<TElement>& Elements)
{
    chargement_ = true;
    const int r = StringGridDonnee->rowCount();
    StringGridDonnee->setRowCount(r + 1);
    const auto fixe = [](const QString& t) {
        auto* i = new QTableWidgetItem(t);
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return i;
    };
    StringGridDonnee->setItem(r, 0, fixe(Matricule));
    StringGridDonnee->setItem(r, 1, fixe(Nom));
    // The weight columns first get empty read-only items, so a student without a mark for an
    // assignment still has a cell there that cannot be typed in; the setItem in the loop below
    // replaces it where a mark exists.
    for (int c = 2; c <= 4; ++c) StringGridDonnee->setItem(r, c, fixe(QString()));
    for (const TElement& e : Elements) {
        if (e.GetIdNote() == 0) continue;  // no mark for that assignment
        // An id that is neither the first nor the second assignment's lands in column 4 without
        // being compared with the third. With ids 5, 8 and 9, a mark of 8 goes to column 3 and a
        // mark of 9 to column 4.
        const int col = e.GetIdProportion() == idsDevoirs_.value(0) ? 2 : e.GetIdProportion() == idsDevoirs_.value(1) ? 3 : 4;
        // Rows are counted from 1 in the keys, as the title row is row 0 of the grid shown.
        ListeDevoirs.insert(Cle(r + 1, col), e);
        auto* item = new QTableWidgetItem(Centiemes(e.GetProportion()) != 0 ? FormatNote(e.GetProportion()) : QStringLiteral("Disp"));
        if (e.IsModifiable()) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        StringGridDonnee->setItem(r, col, item);
    }
    chargement_ = false;
}

int TCorrigeProportionForm::NombreEleves() const
{
    return StringGridDonnee->rowCount();
}

bool TCorrigeProportionForm::Remplir(quint8 Appel, TPartageProportions& Partage)
{
    Preparer(Appel, Partage.Devoirs);
    partage_ = &Partage;
    for (const TElevePartage& e : Partage.Eleves) AjouterEleve(e.Matricule, e.Nom, e.Elements);
    if (NombreEleves() == 0) return false;
    MenuOuverture::Legende(this, QStringLiteral(" - Correction des proportions"));
    return true;
}

bool TCorrigeProportionForm::Demander(QWidget* Owner, quint8 Appel, TPartageProportions& Partage)
{
    if (Partage.Vide()) return true;
    // The flag starts true because a question about nobody counts as settled. It goes to false
    // only once there are rows to show, before the modal loop, so that from then on
    // ButtonEnregistrerClick alone raises it.
    bool enregistre = true;
    TCorrigeProportionForm form(Owner);
    form.CorrectionProportionEffectuee = &enregistre;
    if (!form.Remplir(Appel, Partage)) return true;
    enregistre = false;
    CenterForm(&form);
    ShowModal(&form);
    return enregistre;
}

bool TCorrigeProportionForm::EstCelluleModifiable(int row, int col) const
{
    // Row and column are those of the grid, counted from 0, while the keys count rows from 1,
    // hence row + 1 below. A cell without a mark has no key and so is not modifiable.
    if (row < 0 || col < 2 || col > 4) return false;
    const auto it = ListeDevoirs.constFind(Cle(row + 1, col));
    return it != ListeDevoirs.constEnd() && it->IsModifiable();
}

void TCorrigeProportionForm::CelluleSelectionnee(int row, int col)
{
    // Nlig and Ncol still name the cell being left. Text that is no number or has more than two
    // decimals goes back to the weight the question came with, not to the last one typed; other
    // text is rewritten by FormatNote. At the first call they are 0 and 0, a matricule cell, so
    // nothing is touched.
    if (EstCelluleModifiable(Nlig, Ncol)) {
        if (QTableWidgetItem* i = StringGridDonnee->item(Nlig, Ncol)) {
            double v = 0;
            if (!LireNombreSaisi(i->text(), v) || !AuPlusDeuxDecimales(v))
                i->setText(FormatNote(ListeDevoirs.value(Cle(Nlig + 1, Ncol)).GetProportion()));
            else
                i->setText(FormatNote(v));
        }
    }
    Nlig = row;
    Ncol = col;
}

QString TCorrigeProportionForm::ElevesIncorrects() const
{
    QString rapport;
    for (int r = 0; r < StringGridDonnee->rowCount(); ++r) {
        // The sum is kept in whole hundredths so that it can be compared exactly: 33.33, 33.33 and
        // 33.34 give 3333 + 3333 + 3334 = 10000, where a sum of doubles could miss 100 by a
        // rounding error. A row with no modifiable cell sums to 0 and passes.
        qint64 total = 0;
        for (int c = 2; c <= 4; ++c) {
            if (!EstCelluleModifiable(r, c)) continue;
            double v = 0;
            if (!LireNombreSaisi(StringGridDonnee->item(r, c)->text(), v) || v < 0) throw Exception(MessageReel());
            total += Centiemes(v);
        }
        if (total != 10000 && total != 0)
            rapport += QStringLiteral("\r\n --> ") + StringGridDonnee->item(r, 0)->text() + QStringLiteral(" - ") +
                       StringGridDonnee->item(r, 1)->text();
    }
    return rapport;
}

void TCorrigeProportionForm::ButtonEnregistrerClick()
{
    try {
        const QString rapport = ElevesIncorrects();
        if (!rapport.isEmpty()) {
            ShowMessage(QStringLiteral("Proportions incorrectes. La somme doit donner 100 ou\r\n0 dans le cas où l'élève est dispensé "
                                       "pour tous les devoirs.\r\nLes élèves concernés sont : ") +
                        rapport);
            return;
        }
        // The answer: each counted mark's weight, by student and assignment. The opener's save
        // writes it, under its locks.
        QMap<QString, QMap<int, double>> poids;
        for (int r = 0; r < StringGridDonnee->rowCount(); ++r)
            for (int c = 2; c <= 4; ++c) {
                if (!EstCelluleModifiable(r, c)) continue;
                double v = 0;
                // The result is not tested here: ElevesIncorrects has just read these same cells
                // and would have thrown for one that is no number.
                LireNombreSaisi(StringGridDonnee->item(r, c)->text(), v);
                // The matricule is put in upper case as the key, so code that looks a student up
                // in Poids must do the same.
                poids[StringGridDonnee->item(r, 0)->text().toUpper()].insert(ListeDevoirs.value(Cle(r + 1, c)).GetIdProportion(), v);
            }
        // The weights are handed over whole and before the flag is raised, so an opener that sees
        // the flag finds them in place.
        if (partage_) partage_->Poids = poids;
        if (CorrectionProportionEffectuee) *CorrectionProportionEffectuee = true;
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The answer is given: the grid closes and the opener's save goes on.
    accept();
}

bool TCorrigeProportionForm::PoidsModifies() const
{
    for (int r = 0; r < StringGridDonnee->rowCount(); ++r)
        for (int c = 2; c <= 4; ++c) {
            if (!EstCelluleModifiable(r, c)) continue;
            double v = 0;
            const QTableWidgetItem* i = StringGridDonnee->item(r, c);
            // A cell that cannot be read counts as changed, so closing asks the question rather
            // than dropping a half-typed entry. Comparing in hundredths keeps a rounding
            // difference between the text and the stored double from passing for a change.
            if (!i || !LireNombreSaisi(i->text(), v) || Centiemes(v) != Centiemes(ListeDevoirs.value(Cle(r + 1, c)).GetProportion()))
                return true;
        }
    return false;
}

void TCorrigeProportionForm::done(int r)
{
    // accept also comes through here, with the flag already true, so saving does not ask. When no
    // opener has set a flag, the form closes without a question. Returning before QDialog::done is
    // what keeps the dialog open.
    const bool sansReponse = CorrectionProportionEffectuee && !*CorrectionProportionEffectuee;
    if (sansReponse && PoidsModifies() && !ConfirmerFermeture(QuestionAbandon)) return;
    QDialog::done(r);
}
