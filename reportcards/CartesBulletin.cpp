/*
 * Builds a class's report cards: it picks the layout, reads the mark lines, and works out ranks
 * and class figures in memory instead of in SQL. LireContexteCarte gathers the settings,
 * RefusModeleCarte turns down what a format cannot print, CreerMiseEnPage makes the layout, and
 * PreparerCarte fills it and binds it to the lines of a student. Those lines come from
 * TLignesBulletinClasse, whose readings must all have run before Assembler, and Assembler before
 * Remplir. Many of the reads share the data module's SQLQueryDonnees3 and ClientDataSetDonnees3,
 * so each copies what it needs and closes the set before the next one opens it.
 */
#include "CartesBulletin.h"

#include "BulletinAnnuelGolden.h"
#include "BulletinSequentiel.h"
#include "BulletinSequentielGolden.h"
#include "BulletinTrimestrielGolden.h"
#include "UnitBUlletinTrimestrielWithEval.h"
#include "UnitBulletinAnnuelTroisTrimestre.h"
#include "BulletinSequentielA4.h"
#include "BulletinTrimestriel.h"
#include "BulletinTrimestrielA4.h"
#include "Database.h"
#include "LoginState.h"
#include "MoyenneImprimee.h"
#include "QuickRep.h"
#include "ReglesParametres.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteFonctionReport.h"
#include "UnitParametres.h"

#include <algorithm>
#include <cmath>

namespace {

// The binding of any layout that has SetDataSet, SelectedClass, AlgoMoyenne, DisplayLecturerName.
template <class L> std::unique_ptr<TMiseEnPage> Envelopper(L* forme, TQuickRep* rapport)
{
    // The returned object owns the layout, while Rapport and the Lier closure only point to it:
    // neither may be used once Forme is gone. Lier hides the concrete layout type, so
    // PreparerCarte can bind any card the same way.
    auto carte = std::make_unique<TMiseEnPage>();
    carte->Forme.reset(forme);
    carte->Rapport = rapport;
    carte->Lier = [forme](TDataSet* lignes, TCClasse* classe, const QString& algo, bool afficherEnseignant) {
        forme->SetDataSet(lignes);
        forme->SelectedClass = classe;
        forme->AlgoMoyenne = algo;
        forme->DisplayLecturerName = afficherEnseignant;
    };
    return carte;
}

// Serves the layouts whose report is named QuickRep1. The Golden ones name theirs QuickRepGolden,
// so CreerMiseEnPage builds them itself.
template <class L> std::unique_ptr<TMiseEnPage> Sequence(int periode)
{
    auto* f = new L;
    f->Sequence = QString::number(periode);
    return Envelopper(f, f->QuickRep1);
}

template <class L> std::unique_ptr<TMiseEnPage> Trimestre(int periode)
{
    auto* f = new L;
    f->Trimestre = QString::number(periode);
    return Envelopper(f, f->QuickRep1);
}

// CONCAT gives NULL as soon as one part is NULL, which is what leaves the sequence card blank; the
// IF turns a missing first name into '' and TRIM removes the space left over. A subject without a
// teacher has a NULL surname too, so both forms then give NULL.
QString Enseignant(int type)
{
    // A teacher without first names: nothing on a sequence card, the surname alone on the others.
    return type == CARTE_SEQUENCE ? QStringLiteral("TRIM(CONCAT(H.nom, ' ', H.pnom)) AS enseignant")
                                  : QStringLiteral("TRIM(CONCAT(H.nom, ' ', IF(H.pnom IS NULL, '', H.pnom))) AS enseignant");
}

} // namespace

// Returns null when the format has no layout for the type: an unknown format name, or an annual
// card in Standard or A4. The caller must test for it. ParTrimestres and Serie matter only for the
// Golden annual cards, which take any type that is neither a sequence nor a term.
std::unique_ptr<TMiseEnPage> CreerMiseEnPage(const QString& Template, int Type, int Periode, bool ParTrimestres,
                                              const QString& Serie)
{
    if (Template == QLatin1String("Standard")) {
        if (Type == CARTE_SEQUENCE) return Sequence<TFormBulletinSequentiel>(Periode);
        if (Type == CARTE_TRIMESTRE) return Trimestre<TFormBulletinTrimestriel>(Periode);
    } else if (Template == QLatin1String("A4")) {
        if (Type == CARTE_SEQUENCE) return Sequence<TFormBulletinSequentielA4>(Periode);
        if (Type == CARTE_TRIMESTRE) return Trimestre<TFormBulletinTrimestrielA4>(Periode);
    } else if (Template == QLatin1String("Golden")) {
        if (Type == CARTE_SEQUENCE) {
            auto* f = new TFormBulletinSequentielGolden;
            f->Sequence = QString::number(Periode);
            return Envelopper(f, f->QuickRepGolden);
        }
        if (Type == CARTE_TRIMESTRE) {
            auto* f = new TFormBulletinTrimestrielGolden;
            f->Trimestre = QString::number(Periode);
            return Envelopper(f, f->QuickRepGolden);
        }
        if (ParTrimestres) {
            auto* f = new TFormBulletinAnnuelTroisTrimestre;
            f->OrientationSerie = Serie;
            return Envelopper(f, f->QuickRepGolden);
        }
        auto* f = new TFormBulletinAnnuelGolden;
        f->OrientationSerie = Serie;
        return Envelopper(f, f->QuickRepGolden);
    }
    return nullptr;
}

// The evaluation card holds the addresses of Evaluations1 and Evaluations2. Members are destroyed
// in reverse order of declaration, so this explicit reset keeps the right order even if the fields
// are moved around in the class.
TMiseEnPage::~TMiseEnPage()
{
    // The layout goes before the lists it points to.
    Forme.reset();
}

// Term card with its evaluations, in Golden only; any other format gives null. A term covers two
// sequences: term 2 gives 2 * 2 - 1 = 3 and 2 * 2 = 4.
std::unique_ptr<TMiseEnPage> CreerMiseEnPageEvaluations(const QString& Template, int Trimestre, const QString& Matricule,
                                                         const QStringList& Evaluations1, const QStringList& Evaluations2,
                                                         bool SignalerOmises)
{
    if (Template != QLatin1String("Golden")) return nullptr;
    auto* f = new TFormBUlletinTrimestrielWithEval;
    auto carte = Envelopper(f, f->QuickRepGolden);
    carte->Evaluations1 = Evaluations1;
    carte->Evaluations2 = Evaluations2;
    f->Trimestre = QString::number(Trimestre);
    f->Sequence1 = QString::number(2 * Trimestre - 1);
    f->Sequence2 = QString::number(2 * Trimestre);
    f->Matricule = Matricule;
    // The layout must point to the copies held by the card, not to the parameters, which may be
    // gone when it prints. The card lives on the heap, so handing over the unique_ptr does not
    // change these addresses.
    f->ListeEvaluations1 = &carte->Evaluations1;
    f->ListeEvaluations2 = &carte->Evaluations2;
    f->SignalerEvaluationsOmises = SignalerOmises;
    f->HideAndAdjustReport(int(Evaluations1.size() + Evaluations2.size()));
    // The card reads no average method.
    auto lier = carte->Lier;
    // Wraps the first binding to pass an empty method whatever the caller gives. The earlier
    // function is captured by copy: calling carte->Lier from inside would make the new closure
    // call itself without end.
    carte->Lier = [lier](TDataSet* lignes, TCClasse* classe, const QString&, bool afficher) { lier(lignes, classe, QString(), afficher); };
    return carte;
}

// Gives the warning without building a layout, from the same total that CreerMiseEnPageEvaluations
// uses to adjust the report: 3 and 2 evaluations count as 5.
void SignalerEvaluationsOmises(const QString& Template, const QStringList& Evaluations1, const QStringList& Evaluations2)
{
    if (Template != QLatin1String("Golden")) return;
    TFormBUlletinTrimestrielWithEval::AvertirEvaluationsOmises(int(Evaluations1.size() + Evaluations2.size()));
}

// The view lives as long as this object, and RequeteLignesBulletin reads from it for term cards.
// Its name depends on the login alone, so two of these objects must not overlap for one user: the
// first to end would drop the view the other still reads. Terms count from 1 here and from 0 in
// the call, so term 1 is passed as "0".
TVueTrimestre::TVueTrimestre(const QString& Annee, int Trimestre, const QString& CodeClasse) : annee_(Annee)
{
    CreateViewNotesTrimestrielles(Annee, QString::number(Trimestre - 1), CodeClasse, QString(), QString(), Session().Login);
    nom_ = NomVueNotesTrimestrielles(Session().Login);
}

TVueTrimestre::~TVueTrimestre()
{
    // A destructor must let no exception out, or the program ends, so a failed drop is swallowed.
    // The login is read again here: it must still be the one the view was created under.
    try {
        DropViewNotesTrimestrielles(Session().Login, annee_);
    } catch (...) {
        // A view left behind is replaced by the user's next term print.
    }
}

// Builds the text only; Lectures binds the matching parameters, so a condition added here needs
// its value there. Every source must supply columns named note and dispense, which Assembler looks
// up by name. SansExclus also changes the class figures, since Assembler computes them from the
// rows this statement returns.
QString RequeteLignesBulletin(int Type, bool ParTrimestres, const QString& VueTrimestre, bool SansExclus, const QString& Bornes)
{
    QString source, notes, periode;
    switch (Type) {
    case CARTE_SEQUENCE:
        source = QStringLiteral("notes_sequentielles");
        notes = QStringLiteral("N.dispense, N.note");
        periode = QStringLiteral(" AND N.`sequence` = :sequence");
        break;
    case CARTE_TRIMESTRE:
        // A table name cannot be a bound parameter, so the view's name goes into the text as a
        // quoted identifier.
        source = QuoteIdentifier(VueTrimestre);
        notes = QStringLiteral("N.dispense1, N.dispense2, N.dispense, N.note1, N.note2, N.note");
        periode = QStringLiteral(" AND N.seq1 = :seq1 AND N.seq2 = :seq2");
        break;
    // Annual cards have no period condition, and Lectures binds no period for them. ParTrimestres
    // chooses between three term marks and six sequence marks, and must agree with the layout
    // chosen in CreerMiseEnPage.
    default:
        if (ParTrimestres) {
            source = QStringLiteral("notes_annuelles_trim");
            notes = QStringLiteral("N.dispense1, N.dispense2, N.dispense3, N.dispense, N.note1, N.note2, N.note3, N.note");
        } else {
            source = QStringLiteral("notes_annuelles");
            notes = QStringLiteral("N.dispense1, N.dispense2, N.dispense3, N.dispense4, N.dispense5, N.dispense6, N.dispense, "
                                   "N.note1, N.note2, N.note3, N.note4, N.note5, N.note6, N.note");
        }
        break;
    }
    // The inner joins keep only marks in subjects the student's class has in classe_matiere, while
    // the left joins keep a subject that has no teacher or language. Sorting by E.mat first
    // matches the bounds, so parts read separately can simply be put end to end.
    QStringList sql{
        QStringLiteral("SELECT E.mat AS eleve, M.code AS codeMatiere, M.lib, %1, C.groupe, C.coefficient AS coef,").arg(notes),
        QStringLiteral("L.id AS id_langue, L.code AS code_langue, L.libelle AS libelle_langue, %1, P.civilite").arg(Enseignant(Type)),
        QStringLiteral("FROM %1 N").arg(source),
        QStringLiteral("INNER JOIN eleve E ON N.eleve = E.mat"),
        QStringLiteral("INNER JOIN classe_matiere C ON C.classe = E.idclasse AND C.matiere = N.matiere"),
        QStringLiteral("INNER JOIN matiere M ON M.code = C.matiere"),
        // A subject taught without a language of its own follows the class's language.
        QStringLiteral("INNER JOIN classe CL ON CL.code = E.idclasse"),
        QStringLiteral("LEFT JOIN langue L ON L.id = COALESCE(C.id_langue, CL.id_langue)"),
        QStringLiteral("LEFT JOIN personnel P ON P.mat = C.enseignant"),
        QStringLiteral("LEFT JOIN personne H ON H.mat = P.mat"),
        QStringLiteral("WHERE E.idclasse = :classe%1%2%3").arg(SansExclus ? QStringLiteral(" AND E.exclu = '0'") : QString(), periode, Bornes),
        QStringLiteral("ORDER BY E.mat ASC, C.groupe ASC, M.lib ASC"),
    };
    return sql.join(QLatin1Char('\n'));
}

// With no bounds there is a single reading of the whole class, run here at once and then
// assembled.
void TLignesBulletinClasse::Charger(int Type, int Periode, bool ParTrimestres, const QString& CodeClasse, bool SansExclus,
                                    const QString& VueTrimestre)
{
    for (const std::function<void()>& lecture : Lectures(Type, Periode, ParTrimestres, CodeClasse, SansExclus, VueTrimestre, {}))
        lecture();
    Assembler();
}

// Prepares the readings without running them, one more than there are bounds. Bounds "B" and "D"
// give three parts: below B, from B up to but not including D, and from D on. They must ascend in
// the database's own order, or parts would overlap and students be read twice. The closures keep a
// pointer to this object, which must stay in place until they have all run.
std::vector<std::function<void()>> TLignesBulletinClasse::Lectures(int Type, int Periode, bool ParTrimestres, const QString& CodeClasse,
                                                                   bool SansExclus, const QString& VueTrimestre, const QStringList& Bornes)
{
    QMap<QString, QVariant> params{{QStringLiteral("classe"), CodeClasse}};
    // A sequence card binds one sequence, a term card two: term 3 gives sequences 5 and 6.
    if (Type == CARTE_SEQUENCE) params.insert(QStringLiteral("sequence"), QString::number(Periode));
    if (Type == CARTE_TRIMESTRE) {
        params.insert(QStringLiteral("seq1"), QString::number(2 * Periode - 1));
        params.insert(QStringLiteral("seq2"), QString::number(2 * Periode));
    }
    // Sized before any reading is handed out, so each one fills its own slot and the vector never
    // moves under them. Calling Lectures again discards parts not yet assembled.
    parties_.assign(size_t(Bornes.size() + 1), TPartie());
    std::vector<std::function<void()>> lectures;
    for (int k = 0; k <= Bornes.size(); ++k) {
        // Part k: the matricules from bound k - 1 (included) to bound k (excluded).
        QMap<QString, QVariant> p = params;
        QString bornes;
        if (k > 0) {
            bornes += QStringLiteral(" AND E.mat >= :depuis");
            p.insert(QStringLiteral("depuis"), Bornes[k - 1]);
        }
        if (k < Bornes.size()) {
            bornes += QStringLiteral(" AND E.mat < :avant");
            p.insert(QStringLiteral("avant"), Bornes[k]);
        }
        const QString sql = RequeteLignesBulletin(Type, ParTrimestres, VueTrimestre, SansExclus, bornes);
        // The statement and its parameters are captured by copy because both end with this turn of
        // the loop. The names and rows are taken out before Close, as the next reading reuses the
        // same set.
        lectures.push_back([this, k, sql, p] {
            TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees3, TQDataModule->ClientDataSetDonnees3, sql, p);
            TPartie& partie = parties_[size_t(k)];
            partie.champs = TQDataModule->ClientDataSetDonnees3->FieldNames();
            partie.lignes = TQDataModule->ClientDataSetDonnees3->Rows();
            TQDataModule->ClientDataSetDonnees3->Close();
        });
    }
    return lectures;
}

// Works in two passes, since a rank or an average needs all the marks of the subject before the
// first line can be written. The field names of the first part stand for all parts, which share
// one column list. The parts are used up: a second call without new readings leaves no lines.
void TLignesBulletinClasse::Assembler()
{
    // The parts in order: ascending matricules, as one statement orders them.
    QVector<QVector<QVariant>> rows;
    for (TPartie& partie : parties_) rows += std::move(partie.lignes);
    const QStringList lus = parties_.empty() ? QStringList() : parties_.front().champs;
    parties_.clear();
    const int cEleve = lus.indexOf(QStringLiteral("eleve"));
    const int cMatiere = lus.indexOf(QStringLiteral("codeMatiere"));
    const int cNote = lus.indexOf(QStringLiteral("note"));
    const int cDispense = lus.indexOf(QStringLiteral("dispense"));

    // The class figures of each subject: every mark for the rank, the marks that count (not
    // exempted) for the class average and the extremes.
    struct Figures {
        QVector<double> toutes;
        double somme = 0, min = 0, max = 0;
        int n = 0;
    };
    QHash<QString, Figures> figures;
    for (const QVector<QVariant>& r : rows) {
        // The entry is created even when the mark is null, so a subject without any mark still has
        // figures, with n = 0.
        Figures& f = figures[r[cMatiere].toString()];
        if (r[cNote].isNull()) continue;
        const double note = r[cNote].toDouble();
        f.toutes << note;
        // An exempted or negative mark stays in the ranking list but out of the average and
        // extremes. With 14, 10 and an exempted 12, the average is (14 + 10) / 2 = 12, yet the 10
        // ranks third.
        if (r[cDispense].toString() == QLatin1String("1") || note < 0) continue;
        // The first counted mark sets both extremes; starting from the initial 0 would make 0 the
        // minimum of a class whose lowest mark is 7.
        f.min = f.n == 0 ? note : std::min(f.min, note);
        f.max = f.n == 0 ? note : std::max(f.max, note);
        f.somme += note;
        ++f.n;
    }
    // The binary search for the rank below needs the marks in ascending order.
    for (auto& f : figures) std::sort(f.toutes.begin(), f.toutes.end());

    // These four names must keep the order in which the values are appended to each line further
    // down: rank, average, minimum, maximum.
    Champs = lus;
    Champs << QStringLiteral("rang") << QStringLiteral("moyClasse") << QStringLiteral("minNote") << QStringLiteral("maxNote");
    ParEleve.clear();
    for (const QVector<QVariant>& r : rows) {
        QVector<QVector<QVariant>>& lignes = ParEleve[r[cEleve].toString()];
        // One line per subject, as the card expects.
        bool deja = false;
        for (const QVector<QVariant>& l : lignes)
            if (l[cMatiere] == r[cMatiere]) deja = true;
        if (deja) continue;
        const Figures& f = figures[r[cMatiere].toString()];
        QVector<QVariant> ligne = r;
        // Without a mark, the rank and class average stay empty, but two values are still appended
        // so that the extremes fall in their own columns.
        if (r[cNote].isNull()) {
            ligne << QVariant() << QVariant();
        } else {
            // The rank is one more than the number of marks clearly above. With 8, 12, 12 and 15,
            // and a tie gap under 3, each 12 has one mark above and ranks 2, and the 8 has three
            // above and ranks 4. The average is left empty when no mark counts, which also avoids
            // dividing by zero.
            const double note = r[cNote].toDouble();
            // The marks at least EcartExAequo above (closer ones tie with it).
            const auto plus = f.toutes.end() - std::lower_bound(f.toutes.begin(), f.toutes.end(), note + EcartExAequo);
            ligne << int(1 + plus) << (f.n ? QVariant(f.somme / f.n) : QVariant());
        }
        ligne << (f.n ? QVariant(f.min) : QVariant()) << (f.n ? QVariant(f.max) : QVariant());
        lignes << ligne;
    }
}

// A student without lines gets the columns and no rows, so the card's fields still exist.
void TLignesBulletinClasse::Remplir(const QString& Matricule, TDataSet* Cible) const
{
    Cible->SetData(Champs, ParEleve.value(Matricule));
}

// Returns one non-excluded student of the class who has no average for the period, or an empty
// text when there is none. The statement has no order, so it may be any of them. Any type other
// than a sequence is looked up among the term averages.
QString PremierSansMoyenne(const QString& CodeClasse, bool EnRegle, int Type, int Periode)
{
    const QString moyennes = Type == CARTE_SEQUENCE ? QStringLiteral("SELECT eleve FROM moyenne_seq WHERE `sequence` = :periode")
                                                    : QStringLiteral("SELECT eleve FROM moyenne_trim WHERE trimestre = :periode");
    TEntityQuery q(QStringLiteral("ProviderDonneePremierSansMoyenne"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat FROM eleve E WHERE E.idclasse = :classe%1 AND E.exclu = '0' AND E.mat NOT IN(")
                                    .arg(EnRegle ? QStringLiteral(" AND E.en_regle = '1'") : QString()),
                                moyennes + QStringLiteral(") LIMIT 1")},
                               {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("periode"), QString::number(Periode)}});
    if (d.IsEmpty()) return QString();
    d.First();
    return d.FieldByName(QStringLiteral("mat")).AsString();
}

// Keeps the order of the list received. The early return avoids an empty IN (), which is not valid
// SQL.
QStringList SansMoyennesTrimestre(const QStringList& Matricules, int Trimestre)
{
    if (Matricules.isEmpty()) return {};
    // The students with exactly one row for each of the two sequences.
    QMap<QString, QVariant> params{{QStringLiteral("s1"), QString::number(2 * Trimestre - 1)},
                                   {QStringLiteral("s2"), QString::number(2 * Trimestre)}};
    const QString eleves = InListe(Matricules, params, QStringLiteral("m"));
    // In MySQL a comparison is worth 1 or 0, so each SUM counts the rows of one sequence. For term
    // 2, a student with one row for sequence 3 and none for 4 is reported, as is one with two rows
    // for 3.
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees3, TQDataModule->ClientDataSetDonnees3,
                             QStringLiteral("SELECT eleve FROM moyenne_seq WHERE eleve IN (%1) AND `sequence` IN (:s1, :s2)\n"
                                            "GROUP BY eleve HAVING SUM(`sequence` = :s1) = 1 AND SUM(`sequence` = :s2) = 1")
                                 .arg(eleves),
                             params);
    QSet<QString> complets;
    for (const QVector<QVariant>& r : TQDataModule->ClientDataSetDonnees3->Rows()) complets.insert(r[0].toString());
    TQDataModule->ClientDataSetDonnees3->Close();
    QStringList manquants;
    for (const QString& m : Matricules)
        if (!complets.contains(m)) manquants << m;
    return manquants;
}

// One statement serves the whole class. An image that cannot be decoded is left out, so a student
// absent from the result has no usable photo.
QHash<QString, QImage> PhotosClasse(const QString& CodeClasse)
{
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees3, TQDataModule->ClientDataSetDonnees3,
                             QStringLiteral("SELECT PP.matricule, PP.photo FROM photos PP INNER JOIN eleve E ON E.mat = PP.matricule\n"
                                            "WHERE E.idclasse = :classe AND PP.photo IS NOT NULL"),
                             {{QStringLiteral("classe"), CodeClasse}});
    QHash<QString, QImage> photos;
    for (const QVector<QVariant>& r : TQDataModule->ClientDataSetDonnees3->Rows()) {
        const QImage image = TParametre::BlobToPicture(r[1].toByteArray());
        if (!image.isNull()) photos.insert(r[0].toString(), image);
    }
    TQDataModule->ClientDataSetDonnees3->Close();
    return photos;
}

// Gives a null image when the student has no photo. The image is decoded before Close, while the
// row is still held.
QImage PhotoEleve(const QString& Matricule)
{
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees3, TQDataModule->ClientDataSetDonnees3,
                             QStringLiteral("SELECT photo FROM photos WHERE matricule = :matricule AND photo IS NOT NULL"),
                             {{QStringLiteral("matricule"), Matricule}});
    QImage image;
    if (!TQDataModule->ClientDataSetDonnees3->IsEmpty())
        image = TParametre::BlobToPicture(TQDataModule->ClientDataSetDonnees3->Rows()[0][0].toByteArray());
    TQDataModule->ClientDataSetDonnees3->Close();
    return image;
}

// Returns an empty text when the print may go on, otherwise the message to show; the context is
// filled in both cases. It does not set Stat or Donnees, which PreparerCarte reads, nor
// AlgoMoyenne for a sequence card, which keeps the value it had.
QString LireContexteCarte(TContexteCarte& Ctx, const QString& CodeClasse, int Type, int Periode, bool EnRegle,
                          bool AfficherMatieresReussies, double NoteReussite, bool DetailTrimestres)
{
    Ctx.Annee = Session().Annee;
    Ctx.Type = Type;
    Ctx.Periode = Periode;
    Ctx.EnRegle = EnRegle;
    Ctx.AfficherMatieresReussies = AfficherMatieresReussies;
    Ctx.NoteReussite = NoteReussite;
    Ctx.MoyenneAdmission = MoyenneAdmissionClasse(CodeClasse);
    // The format and the methods under their rules: a value they refuse stops the print, naming it.
    Ctx.Template = LireFormatBulletin(Ctx.Annee, QStringLiteral("Golden"));
    Ctx.DisplayLecturerName =
        ParametreBulletin(QStringLiteral("REPORT_DISPLAY_LECTURER_NAME_ON_REPORT"), QStringLiteral("1")) == QLatin1String("1");
    const QString methodeAnnuelle = LireMethodeMoyenne(Ctx.Annee, QStringLiteral("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD"));
    if (Type == CARTE_TRIMESTRE)
        Ctx.AlgoMoyenne = LireMethodeMoyenne(Ctx.Annee, QStringLiteral("REPORT_TERM_AVERAGE_COMPUTE_METHOD"));
    else if (Type == CARTE_ANNEE)
        Ctx.AlgoMoyenne = methodeAnnuelle;
    // The detail by term only makes sense when the annual average is the mean of the term
    // averages, so ParTrimestres needs both the request and that method. It then steers the
    // layout, the mark source and the class data alike.
    const bool detail = Type == CARTE_ANNEE && DetailTrimestres;
    Ctx.ParTrimestres = detail && methodeAnnuelle == METHODE_MOYENNE_TRIM;
    if (detail && methodeAnnuelle != METHODE_MOYENNE_TRIM)
        return QStringLiteral("Pour utiliser cette option, vous devez aller dans les paramètres modifier la méthode de calcul de la "
                              "moyenne annuel\r\nElle doit être égale à la moyenne des moyennes des trois trimestre");
    return QString();
}

// Covers the cases where Standard and A4 have no layout, so the user gets a reason instead of a
// null card. Any other format name passes, so the result of CreerMiseEnPage must still be tested.
QString RefusModeleCarte(const TContexteCarte& Ctx, bool AvecEvaluations)
{
    const bool standard = Ctx.Template == QLatin1String("Standard") || Ctx.Template == QLatin1String("A4");
    if (!standard) return QString();
    if (AvecEvaluations) return QStringLiteral("Not Implemented");
    if (Ctx.Type == CARTE_ANNEE)
        return QStringLiteral("Le bulletin annuel ne s'imprime qu'au format Golden, et le format choisi est « %1 ». Choisissez le "
                              "format Golden dans Paramètres > Paramètres propres à TALVEN Duruzi (Format Bulletin), puis "
                              "imprimez de nouveau.")
            .arg(Ctx.Template);
    return QString();
}

// The student part takes the number of ranked students (EffectifRang), the class part the full
// number and the count of averages. Classe and Lignes are handed over as plain pointers, so both
// must outlive the printing of the card.
void PreparerCarte(TMiseEnPage& Carte, const TContexteCarte& c, const TCEleve* Eleve, TCClasse* Classe, const QString& Serie,
                   TDataSet* Lignes)
{
    InitStudentData(Carte.Rapport, Eleve, c.Type, c.Periode, c.Stat.EffectifRang, c.Annee, c.Template, c.AlgoMoyenne, Serie,
                    c.AfficherMatieresReussies, c.MoyenneAdmission, c.NoteReussite, Classe, c.Donnees.get());
    InitClassData(Carte.Rapport, Classe, c.Type, c.Periode, c.Stat.NbMoyennes, c.Stat.Effectif, c.EnRegle, c.MoyenneAdmission,
                  c.Stat.MoyenneClasse, c.Stat.MoyenneMax, c.Stat.MoyenneMin, c.Stat.EcartType, c.Template, c.Annee, c.AlgoMoyenne,
                  c.ParTrimestres, c.Donnees.get());
    Carte.Lier(Lignes, Classe, c.AlgoMoyenne, c.DisplayLecturerName);
}

QString ParametreBulletin(const QString& Nom, const QString& Defaut)
{
    return TParametre::GetParamValueText(Session().Annee, Nom, Defaut);
}

// The pass mark belongs to the level of the class. It falls back to 10 both when the class or its
// level is not found and when the level has none set.
double MoyenneAdmissionClasse(const QString& CodeClasse)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeAdmissionReleve"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT moyenne_min_admi FROM niveau N INNER JOIN classe C ON C.niv = N.code AND C.code = :classe")},
                               {{QStringLiteral("classe"), CodeClasse}});
    if (d.IsEmpty()) return 10;
    d.First();
    const TField f = d.FieldByName(QStringLiteral("moyenne_min_admi"));
    return f.IsNull() ? 10 : f.AsFloat();
}
