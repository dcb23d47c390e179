// General averages and ranked flags of a student for a sequence, a term or the year, for one
// student or a whole class, and their refresh after marks of a sequence changed.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"

#include "LoginState.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <cmath>

using MarksSql::Exec;

namespace {

const QString MIN_SESSION_KEY = QStringLiteral("REPORT_MIN_SESSION_TO_BE_CLASSIFIED");
const QString TERM_METHOD_KEY = QStringLiteral("REPORT_TERM_AVERAGE_COMPUTE_METHOD");
const QString ANNUAL_METHOD_KEY = QStringLiteral("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD");

// Totals over the subject rows (note, coefficient, dispense, valide) of one student and period.
struct TCumul {
    double coefficients = 0;  // valid subjects that count
    double points = 0;        // their mark x coefficient
    double dispenses = 0;     // coefficients of the valid subjects the student is dispensed from
    int lignes = 0;
    int invalides = 0;        // subjects that do not count for the class

    explicit TCumul(TDataSet& d)
    {
        for (d.First(); !d.Eof(); d.Next()) {
            ++lignes;
            const double coefficient = d.FieldByName(QStringLiteral("coefficient")).AsFloat();
            if (d.FieldByName(QStringLiteral("valide")).AsString() != QLatin1String("1")) {
                ++invalides;
            } else if (d.FieldByName(QStringLiteral("dispense")).AsString() == QLatin1String("1")) {
                dispenses += coefficient;
            } else {
                coefficients += coefficient;
                points += d.FieldByName(QStringLiteral("note")).AsFloat() * coefficient;
            }
        }
    }
    // The student is left out by the class's minimum coefficient of dispensed subjects.
    bool TropDeDispenses(double minCoefficient) const { return minCoefficient > 0 && dispenses >= minCoefficient; }
    double Moyenne() const { return coefficients > 0 ? points / coefficients : 0; }
};

QString Table(const QString& annee, const char* table) { return YearTable(annee, QString::fromLatin1(table)); }

// Inserts the average of the period, or updates the row the student already has.
void Stocker(const QString& annee, int type, const QString& matricule, int periode, double moyenne)
{
    const QString classe = MarksSql::Flag(moyenne >= 0);
    MarksSql::Params p{{QStringLiteral("eleve"), matricule},
                       {QStringLiteral("periode"), QString::number(periode)},
                       {QStringLiteral("moyenne"), moyenne},
                       {QStringLiteral("classe"), classe}};
    const QString update = QStringLiteral(" ON DUPLICATE KEY UPDATE moyenne = VALUES(moyenne), classe = VALUES(classe)");
    if (type == MOYENNE_SEQUENTIELLE)
        Exec(QStringLiteral("INSERT INTO %1 (eleve, `sequence`, moyenne, classe) VALUES (:eleve, :periode, :moyenne, :classe)")
                     .arg(Table(annee, "moyenne_seq")) + update, p);
    else if (type == MOYENNE_TRIMESTRIELLE)
        Exec(QStringLiteral("INSERT INTO %1 (eleve, trimestre, moyenne, classe) VALUES (:eleve, :periode, :moyenne, :classe)")
                     .arg(Table(annee, "moyenne_trim")) + update, p);
    else
        Exec(QStringLiteral("INSERT INTO %1 (eleve, moyenne, classe) VALUES (:eleve, :moyenne, :classe)")
                     .arg(Table(annee, "moyenne_an")) + update, p);
}

double MoyenneSequence(const QString& annee, const QString& classe, const QString& matricule, int sequence,
                       double minCoefficient, QString& message)
{
    TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneEleve"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT NS.note, CM.coefficient, NS.dispense, NS.valide FROM %1 NS "
                                               "INNER JOIN %2 CM ON CM.matiere = NS.matiere")
                                    .arg(Table(annee, "notes_sequentielles"), Table(annee, "classe_matiere")),
                                QStringLiteral("WHERE CM.classe = :classe AND NS.eleve = :eleve AND NS.`sequence` = :sequence")},
                               {{QStringLiteral("classe"), classe},
                                {QStringLiteral("eleve"), matricule},
                                {QStringLiteral("sequence"), QString::number(sequence)}});
    if (d.IsEmpty()) {
        message = QStringLiteral("Les notes séquentielles de l'élève ayant pour matricule ") + matricule +
                  QStringLiteral(" n'ont pas encore été calculées");
        return NAN;
    }
    const TCumul c(d);
    if (c.invalides == c.lignes) return -1;
    if (c.TropDeDispenses(minCoefficient) &&
        !BeneficieDerogation(matricule, DEROGATION_CLASSEMENT_SEQUENTIEL, QString::number(sequence)))
        return -1;
    return c.Moyenne();
}

// The sum, count and ranked count of the student's averages of the periods in the list.
struct TPeriodes {
    int nb = 0;
    int classees = 0;
    double total = 0;
    double a = NAN, b = NAN;  // the ranked averages, first two (for a term)
};

TPeriodes LirePeriodes(const QString& annee, const char* table, const char* colonne, const QString& classe,
                       const QString& matricule, const QStringList& periodes)
{
    QStringList quoted;
    for (const QString& p : periodes) quoted << QuotedStr(p);
    TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneEleve"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT M.moyenne, M.classe FROM %1 M INNER JOIN %2 E ON E.mat = M.eleve")
                                    .arg(Table(annee, table), Table(annee, "eleve")),
                                QStringLiteral("WHERE M.eleve = :eleve AND E.idclasse = :classe AND M.`%1` IN (%2)")
                                    .arg(QString::fromLatin1(colonne), quoted.join(QLatin1Char(',')))},
                               {{QStringLiteral("eleve"), matricule}, {QStringLiteral("classe"), classe}});
    TPeriodes r;
    for (d.First(); !d.Eof(); d.Next()) {
        ++r.nb;
        if (d.FieldByName(QStringLiteral("classe")).AsString() != QLatin1String("1")) continue;
        const double m = d.FieldByName(QStringLiteral("moyenne")).AsFloat();
        (r.classees == 0 ? r.a : r.b) = m;
        ++r.classees;
        r.total += m;
    }
    return r;
}

double MoyenneTrimestre(const QString& annee, const QString& classe, const QString& matricule, const QString& methode,
                        int trimestre, double minCoefficient, QString& message)
{
    if (methode == METHODE_NOTE_TRIM_COEF) {
        TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneEleve"), true);
        TClientDataSet& d =
            q.Open({SelectNotesTrimestrielles(annee, QString::number(trimestre - 1), classe, QString(), QString(), matricule)});
        if (d.IsEmpty()) {
            message = QStringLiteral("Toutes les notes séquentielles de l'élève ayant pour matricule ") + matricule +
                      QStringLiteral(" pour le compte de ce trimestre n'ont pas encore été calculées");
            return NAN;
        }
        const TCumul c(d);
        return c.TropDeDispenses(minCoefficient) ? -1 : c.Moyenne();
    }
    const TPeriodes p = LirePeriodes(annee, "moyenne_seq", "sequence", classe, matricule,
                                     {MarksSql::FirstSequence(trimestre), MarksSql::SecondSequence(trimestre)});
    if (p.nb != 2) {
        message = QStringLiteral("Les moyennes séquentielles de l'élève ayant pour matricule ") + matricule +
                  QStringLiteral(" n'ont pas encore été calculées");
        return NAN;
    }
    if (p.classees == 0) return -1;
    return p.classees == 1 ? p.a : (p.a + p.b) / 2;
}

double MoyenneAnnee(const QString& annee, const QString& classe, const QString& matricule, const QString& methode,
                    int nbMinSessions, double minCoefficient, QString& message)
{
    if (methode == METHODE_NOTE_ANN_COEF) {
        TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneEleve"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT note, coefficient, dispense, valide FROM %1 WHERE eleve = :eleve")
                                        .arg(Table(annee, "notes_annuelles"))},
                                   {{QStringLiteral("eleve"), matricule}});
        if (d.IsEmpty()) {
            message = QStringLiteral("Toutes les notes séquentielles de l'élève ayant pour matricule ") + matricule +
                      QStringLiteral("  n'ont pas encore été calculées");
            return NAN;
        }
        const TCumul c(d);
        if (c.TropDeDispenses(minCoefficient) && !BeneficieDerogation(matricule, DEROGATION_CLASSEMENT_ANNUEL, QStringLiteral("7")))
            return -1;
        return c.Moyenne();
    }
    TPeriodes p;
    int minimum = nbMinSessions;
    if (methode == METHODE_MOYENNE_TRIM) {
        p = LirePeriodes(annee, "moyenne_trim", "trimestre", classe, matricule, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        if (p.nb != 3) {
            message = QStringLiteral("Toutes les moyennes trimestrielles de l'élève ayant pour matricule ") + matricule +
                      QStringLiteral(" n'ont pas encore été calculées");
            return NAN;
        }
        // The key counts sequences; a term holds two.
        minimum = (nbMinSessions + 1) / 2;
    } else {
        p = LirePeriodes(annee, "moyenne_seq", "sequence", classe, matricule,
                         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                          QStringLiteral("6")});
        if (p.nb != 6) {
            message = QStringLiteral("Les moyennes séquentielles de l'élève ayant pour matricule ") + matricule +
                      QStringLiteral("  n'ont pas encore été calculées");
            return NAN;
        }
    }
    if (p.classees >= minimum || BeneficieDerogation(matricule, DEROGATION_CLASSEMENT_ANNUEL, QStringLiteral("7")))
        return p.classees > 0 ? p.total / p.classees : 0;
    return -1;
}

// True when a student of the class in good standing already has an average of the period.
bool MoyennesExistent(const QString& annee, int type, const QString& classe, const QString& periode)
{
    QString table = QStringLiteral("moyenne_an"), condition;
    if (type == MOYENNE_SEQUENTIELLE) {
        table = QStringLiteral("moyenne_seq");
        condition = QStringLiteral(" AND M.`sequence` = :periode");
    } else if (type == MOYENNE_TRIMESTRIELLE) {
        table = QStringLiteral("moyenne_trim");
        condition = QStringLiteral(" AND M.trimestre = :periode");
    }
    TEntityQuery q(QStringLiteral("providerdonneeUpdateMoyenneStudentsInClass"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT M.eleve FROM %1 M INNER JOIN %2 E ON E.mat = M.eleve")
                                    .arg(YearTable(annee, table), Table(annee, "eleve")),
                                QStringLiteral("WHERE E.idclasse = :classe AND E.en_regle = '1' AND E.exclu = '0'") + condition +
                                    QStringLiteral(" LIMIT 1")},
                               {{QStringLiteral("classe"), classe}, {QStringLiteral("periode"), periode}});
    return !d.IsEmpty();
}

} // namespace

int NbMinSessions(const QString& annee)
{
    const QString valeur = TParametre::GetParamValueText(annee, MIN_SESSION_KEY, QStringLiteral("4"));
    bool ok = false;
    const int n = valeur.trimmed().toInt(&ok);
    if (!ok || n < 0)
        throw Exception(QStringLiteral("Le paramètre %1 a une valeur incorrecte : « %2 ». Calcul interrompu.")
                            .arg(MIN_SESSION_KEY, valeur));
    return n;
}

void GetMethodeCalculMoyenne(const QString& Annee, const QString& NomParametre, QString& Methode)
{
    if (Annee.mid(0, 4).toInt() + Annee.mid(5, 4).toInt() < 4039) {
        Methode = METHODE_MOYENNE_PAR_PERIODE;
        return;
    }
    // The parameter of the login's school year, read without its surrounding blanks.
    const QString valeur = TParametre::GetParamValueText(Session().Annee, NomParametre, METHODE_MOYENNE_PAR_PERIODE);
    Methode = valeur.trimmed();
    // A value the key does not offer stops the computation: no average is made by another method.
    const QStringList valides = NomParametre == TERM_METHOD_KEY
        ? QStringList{METHODE_MOYENNE_PAR_PERIODE, METHODE_NOTE_TRIM_COEF}
        : QStringList{METHODE_MOYENNE_PAR_PERIODE, METHODE_MOYENNE_TRIM, METHODE_NOTE_ANN_COEF};
    if (!valides.contains(Methode))
        throw Exception(QStringLiteral("Le paramètre %1 a une valeur inconnue : « %2 ». Calcul interrompu.")
                            .arg(NomParametre, valeur));
}

double MinCoefficientClasse(const QString& CodeClasse)
{
    TEntityQuery q(QStringLiteral("providerdonneeMinCoefficient"), true);
    return MarksSql::FirstFloatOrZero(q.Open({QStringLiteral("SELECT min_coefficient FROM classe WHERE code = :classe")},
                                             {{QStringLiteral("classe"), CodeClasse}}),
                                      QStringLiteral("min_coefficient"));
}

bool CalculMoyenneEleve(const QString& Annee, const QString& CodeClasse, const QString& Matricule, const QString& Methode,
                        int TypeMoyenne, int Periode, int NbMinSessions, double MinCoefficient, QString& Message)
{
    Message.clear();
    double moyenne = NAN;
    if (TypeMoyenne == MOYENNE_SEQUENTIELLE)
        moyenne = MoyenneSequence(Annee, CodeClasse, Matricule, Periode, MinCoefficient, Message);
    else if (TypeMoyenne == MOYENNE_TRIMESTRIELLE)
        moyenne = MoyenneTrimestre(Annee, CodeClasse, Matricule, Methode, Periode, MinCoefficient, Message);
    else
        moyenne = MoyenneAnnee(Annee, CodeClasse, Matricule, Methode, NbMinSessions, MinCoefficient, Message);
    if (std::isnan(moyenne)) return false;
    Stocker(Annee, TypeMoyenne, Matricule, Periode, moyenne);
    Message.clear();
    return true;
}

namespace {

bool ParNotes(int type, const QString& methode)
{
    return type == MOYENNE_SEQUENTIELLE || (type == MOYENNE_TRIMESTRIELLE && methode == METHODE_NOTE_TRIM_COEF) ||
           (type == MOYENNE_ANNUELLE && methode == METHODE_NOTE_ANN_COEF);
}

// The rows a class computation reads, in one statement for the whole class: per student (in
// matricule order) his subject rows (note, coefficient, dispense, valide) or his period averages
// (moyenne, classe), in the order the one-student computation reads them, with whether a
// derogation lets him be ranked; a student with none comes once with NULLs.
QString SelectLignesClasse(const QString& annee, const QStringList& classes, int type, const QString& methode, int periode,
                           bool enRegle)
{
    auto t = [&](const char* table) { return Table(annee, table); };
    QString colonnes, source, ordre;
    if (ParNotes(type, methode)) {
        colonnes = type == MOYENNE_SEQUENTIELLE ? QStringLiteral("V.eleve AS ligne, V.note, CM.coefficient, V.dispense, V.valide")
                                                : QStringLiteral("V.eleve AS ligne, V.note, V.coefficient, V.dispense, V.valide");
        ordre = QStringLiteral("V.matiere");
        if (type == MOYENNE_SEQUENTIELLE)
            source = QStringLiteral("LEFT JOIN (%1 V INNER JOIN %2 CM ON CM.matiere = V.matiere) "
                                    "ON V.eleve = E.mat AND V.`sequence` = :periode AND CM.classe = E.idclasse")
                         .arg(t("notes_sequentielles"), t("classe_matiere"));
        else if (type == MOYENNE_TRIMESTRIELLE)
            source = QStringLiteral("LEFT JOIN (%1) V ON V.eleve = E.mat")
                         .arg(SelectNotesTrimestrielles(annee, QString::number(periode - 1), classes.size() == 1 ? classes[0] : QString(),
                                                        QString(), QString()));
        else
            source = QStringLiteral("LEFT JOIN %1 V ON V.eleve = E.mat").arg(t("notes_annuelles"));
    } else {
        colonnes = QStringLiteral("M.eleve AS ligne, M.moyenne, M.classe");
        if (type == MOYENNE_TRIMESTRIELLE) {
            ordre = QStringLiteral("M.`sequence`");
            source = QStringLiteral("LEFT JOIN %1 M ON M.eleve = E.mat AND M.`sequence` IN (:s1, :s2)").arg(t("moyenne_seq"));
        } else if (methode == METHODE_MOYENNE_TRIM) {
            ordre = QStringLiteral("M.trimestre");
            source = QStringLiteral("LEFT JOIN %1 M ON M.eleve = E.mat AND M.trimestre IN ('1', '2', '3')").arg(t("moyenne_trim"));
        } else {
            ordre = QStringLiteral("M.`sequence`");
            source = QStringLiteral("LEFT JOIN %1 M ON M.eleve = E.mat AND M.`sequence` IN ('1', '2', '3', '4', '5', '6')")
                         .arg(t("moyenne_seq"));
        }
    }
    QStringList marques;
    for (int i = 0; i < classes.size(); ++i) marques << QStringLiteral(":k") + QString::number(i);
    // The derogations and the class's minimum as the one-student computation reads them: on the
    // school-year connection.
    return QStringLiteral("SELECT E.mat, P.nom, P.pnom, %1, "
                          "EXISTS(SELECT 1 FROM derogation D WHERE D.eleve = E.mat AND D.session = :session AND D.type = :type) AS derogation, "
                          "(SELECT min_coefficient FROM classe WHERE code = E.idclasse LIMIT 1) AS min_coefficient "
                          "FROM eleve E LEFT JOIN personne P ON P.mat = E.mat %2 "
                          "WHERE E.idclasse IN (%3) AND E.exclu = '0'%4 ORDER BY E.mat, %5")
        .arg(colonnes, source, marques.join(QStringLiteral(", ")), enRegle ? QStringLiteral(" AND E.en_regle = '1'") : QString(), ordre);
}

// What the rows of one student add up to, as the one-student computation adds them.
struct TLignesEleve {
    QString mat, nom, pnom;
    bool derogation = false;
    double minCoefficient = 0;                      // of his class (none: 0)
    int lignes = 0, invalides = 0;                  // subject rows
    double coefficients = 0, points = 0, dispenses = 0;
    int nb = 0, classees = 0;                       // period averages
    double total = 0;
};

// Reads the rows of the next student from the current row on; leaves the dataset on the row after.
TLignesEleve LireEleve(TDataSet& d, bool parNotes)
{
    TLignesEleve e;
    e.mat = d.FieldByName(QStringLiteral("mat")).AsString();
    e.nom = d.FieldByName(QStringLiteral("nom")).AsString();
    e.pnom = d.FieldByName(QStringLiteral("pnom")).AsString();
    e.derogation = d.FieldByName(QStringLiteral("derogation")).AsInteger() != 0;
    const TField minimum = d.FieldByName(QStringLiteral("min_coefficient"));
    e.minCoefficient = minimum.IsNull() ? 0 : minimum.AsFloat();
    for (; !d.Eof() && d.FieldByName(QStringLiteral("mat")).AsString() == e.mat; d.Next()) {
        if (d.FieldByName(QStringLiteral("ligne")).IsNull()) continue;
        if (parNotes) {
            ++e.lignes;
            const double coefficient = d.FieldByName(QStringLiteral("coefficient")).AsFloat();
            if (d.FieldByName(QStringLiteral("valide")).AsString() != QLatin1String("1")) {
                ++e.invalides;
            } else if (d.FieldByName(QStringLiteral("dispense")).AsString() == QLatin1String("1")) {
                e.dispenses += coefficient;
            } else {
                e.coefficients += coefficient;
                e.points += d.FieldByName(QStringLiteral("note")).AsFloat() * coefficient;
            }
        } else {
            ++e.nb;
            if (d.FieldByName(QStringLiteral("classe")).AsString() != QLatin1String("1")) continue;
            ++e.classees;
            e.total += d.FieldByName(QStringLiteral("moyenne")).AsFloat();
        }
    }
    return e;
}

// The average of a student, as CalculMoyenneEleve makes it; NAN with the reason in message when
// it cannot be made yet.
double MoyenneDe(const TLignesEleve& e, int type, const QString& methode, int nbMinSessions, QString& message)
{
    const double minCoefficient = e.minCoefficient;
    const QString& mat = e.mat;
    if (ParNotes(type, methode)) {
        const double moyenne = e.coefficients > 0 ? e.points / e.coefficients : 0;
        const bool tropDeDispenses = minCoefficient > 0 && e.dispenses >= minCoefficient;
        if (type == MOYENNE_SEQUENTIELLE) {
            if (e.lignes == 0) {
                message = QStringLiteral("Les notes séquentielles de l'élève ayant pour matricule ") + mat +
                          QStringLiteral(" n'ont pas encore été calculées");
                return NAN;
            }
            if (e.invalides == e.lignes) return -1;
            return tropDeDispenses && !e.derogation ? -1 : moyenne;
        }
        if (type == MOYENNE_TRIMESTRIELLE) {
            if (e.lignes == 0) {
                message = QStringLiteral("Toutes les notes séquentielles de l'élève ayant pour matricule ") + mat +
                          QStringLiteral(" pour le compte de ce trimestre n'ont pas encore été calculées");
                return NAN;
            }
            return tropDeDispenses ? -1 : moyenne;
        }
        if (e.lignes == 0) {
            message = QStringLiteral("Toutes les notes séquentielles de l'élève ayant pour matricule ") + mat +
                      QStringLiteral("  n'ont pas encore été calculées");
            return NAN;
        }
        return tropDeDispenses && !e.derogation ? -1 : moyenne;
    }
    if (type == MOYENNE_TRIMESTRIELLE) {
        if (e.nb != 2) {
            message = QStringLiteral("Les moyennes séquentielles de l'élève ayant pour matricule ") + mat +
                      QStringLiteral(" n'ont pas encore été calculées");
            return NAN;
        }
        return e.classees == 0 ? -1 : e.total / e.classees;
    }
    int minimum = nbMinSessions;
    if (methode == METHODE_MOYENNE_TRIM) {
        if (e.nb != 3) {
            message = QStringLiteral("Toutes les moyennes trimestrielles de l'élève ayant pour matricule ") + mat +
                      QStringLiteral(" n'ont pas encore été calculées");
            return NAN;
        }
        minimum = (nbMinSessions + 1) / 2;
    } else if (e.nb != 6) {
        message = QStringLiteral("Les moyennes séquentielles de l'élève ayant pour matricule ") + mat +
                  QStringLiteral("  n'ont pas encore été calculées");
        return NAN;
    }
    if (e.classees >= minimum || e.derogation) return e.classees > 0 ? e.total / e.classees : 0;
    return -1;
}

// Stores the averages of the students in one multi-row statement (inserted, or updated).
void StockerClasse(const QString& annee, int type, int periode, const QList<QPair<QString, double>>& moyennes)
{
    if (moyennes.isEmpty()) return;
    MarksSql::Params p;
    QStringList groupes;
    const bool annuelle = type != MOYENNE_SEQUENTIELLE && type != MOYENNE_TRIMESTRIELLE;
    if (!annuelle) p.insert(QStringLiteral("periode"), QString::number(periode));
    for (int i = 0; i < moyennes.size(); ++i) {
        const QString n = QString::number(i);
        p.insert(QStringLiteral("e") + n, moyennes[i].first);
        p.insert(QStringLiteral("m") + n, moyennes[i].second);
        p.insert(QStringLiteral("c") + n, MarksSql::Flag(moyennes[i].second >= 0));
        groupes << (annuelle ? QStringLiteral("(:e%1, :m%1, :c%1)") : QStringLiteral("(:e%1, :periode, :m%1, :c%1)")).arg(n);
    }
    const QString colonnes = type == MOYENNE_SEQUENTIELLE     ? QStringLiteral("%1 (eleve, `sequence`, moyenne, classe)").arg(Table(annee, "moyenne_seq"))
                             : type == MOYENNE_TRIMESTRIELLE ? QStringLiteral("%1 (eleve, trimestre, moyenne, classe)").arg(Table(annee, "moyenne_trim"))
                                                             : QStringLiteral("%1 (eleve, moyenne, classe)").arg(Table(annee, "moyenne_an"));
    Exec(QStringLiteral("INSERT INTO ") + colonnes + QStringLiteral(" VALUES ") + groupes.join(QStringLiteral(", ")) +
             QStringLiteral(" ON DUPLICATE KEY UPDATE moyenne = VALUES(moyenne), classe = VALUES(classe)"),
         p);
}

} // namespace

bool CalculMoyenneAllStudentsInClasse(const QString& Annee, int TypeMoyenne, int Periode, const QString& CodeClasse,
                                      bool EnRegleUniquement, QString& Message, const TProgressionCalcul& Progression,
                                      int* NombreEleves)
{
    return CalculMoyenneAllStudentsInClasses(Annee, TypeMoyenne, Periode, QStringList{CodeClasse}, EnRegleUniquement, Message,
                                             Progression, NombreEleves);
}

bool CalculMoyenneAllStudentsInClasses(const QString& Annee, int TypeMoyenne, int Periode, const QStringList& CodesClasses,
                                       bool EnRegleUniquement, QString& Message, const TProgressionCalcul& Progression,
                                       int* NombreEleves)
{
    if (Annee.isEmpty()) throw Exception(QStringLiteral("Vous devez passer l'année scolaire."));
    Message.clear();
    if (NombreEleves) *NombreEleves = 0;
    if (CodesClasses.isEmpty()) return true;
    try {
        QString methode;
        int nbMin = -1;
        if (TypeMoyenne == MOYENNE_TRIMESTRIELLE) {
            GetMethodeCalculMoyenne(Annee, TERM_METHOD_KEY, methode);
        } else if (TypeMoyenne == MOYENNE_ANNUELLE) {
            nbMin = NbMinSessions(Annee);
            GetMethodeCalculMoyenne(Annee, ANNUAL_METHOD_KEY, methode);
            Periode = -1;
        }
        MarksSql::Params params;
        for (int i = 0; i < CodesClasses.size(); ++i) params.insert(QStringLiteral("k") + QString::number(i), CodesClasses[i]);
        if (TypeMoyenne == MOYENNE_SEQUENTIELLE) {
            params.insert(QStringLiteral("periode"), QString::number(Periode));
            params.insert(QStringLiteral("session"), QString::number(Periode));
            params.insert(QStringLiteral("type"), DEROGATION_CLASSEMENT_SEQUENTIEL);
        } else {
            params.insert(QStringLiteral("session"), QStringLiteral("7"));
            params.insert(QStringLiteral("type"), DEROGATION_CLASSEMENT_ANNUEL);
            if (TypeMoyenne == MOYENNE_TRIMESTRIELLE) {
                params.insert(QStringLiteral("s1"), MarksSql::FirstSequence(Periode));
                params.insert(QStringLiteral("s2"), MarksSql::SecondSequence(Periode));
            }
        }
        TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneAllStudentsInClasse"), true);
        TClientDataSet& d = q.Open({SelectLignesClasse(Annee, CodesClasses, TypeMoyenne, methode, Periode, EnRegleUniquement)}, params);
        d.First();
        const bool parNotes = ParNotes(TypeMoyenne, methode);
        QList<TLignesEleve> eleves;
        while (!d.Eof()) eleves << LireEleve(d, parNotes);
        QStringList echecs;
        QList<QPair<QString, double>> moyennes;
        const int total = int(eleves.size());
        int faits = 0;
        if (NombreEleves) *NombreEleves = total;
        for (const TLignesEleve& e : eleves) {
            QString raison;
            const double moyenne = MoyenneDe(e, TypeMoyenne, methode, nbMin, raison);
            if (std::isnan(moyenne))
                echecs << e.mat + QStringLiteral("-- ") + e.nom + QLatin1Char(' ') + e.pnom + raison;
            else
                moyennes << qMakePair(e.mat, moyenne);
            if (Progression) Progression(++faits, total);
        }
        StockerClasse(Annee, TypeMoyenne, Periode, moyennes);
        Message = echecs.join(QStringLiteral("\r\n"));
        return Message.isEmpty();
    } catch (const std::exception& e) {
        throw Exception(ExceptionMessage(e));
    }
}

void UpdateMoyenneStudentsInClass(const QString& Annee, const QString& CodeClasse, const QString& Matricule,
                                  const QString& Sequence, bool EnRegleUniquement)
{
    if (Annee.isEmpty()) {
        TQDataModule->RollbackTransaction();
        throw Exception(QStringLiteral("Vous devez passer l'année scolaire."));
    }
    try {
        if (!MoyennesExistent(Annee, MOYENNE_SEQUENTIELLE, CodeClasse, Sequence)) return;
        const double minCoefficient = MinCoefficientClasse(CodeClasse);
        QString ignore;
        const int sequence = Sequence.toInt();
        if (!Matricule.isEmpty())
            CalculMoyenneEleve(Annee, CodeClasse, Matricule, QString(), MOYENNE_SEQUENTIELLE, sequence, -1, minCoefficient, ignore);
        else
            CalculMoyenneAllStudentsInClasse(Annee, MOYENNE_SEQUENTIELLE, sequence, CodeClasse, EnRegleUniquement, ignore);

        const int trimestre = sequence >= 1 && sequence <= 6 ? (sequence + 1) / 2 : 0;
        if (trimestre > 0 && MoyennesExistent(Annee, MOYENNE_TRIMESTRIELLE, CodeClasse, QString::number(trimestre))) {
            if (!Matricule.isEmpty()) {
                QString methode;
                GetMethodeCalculMoyenne(Annee, TERM_METHOD_KEY, methode);
                CalculMoyenneEleve(Annee, CodeClasse, Matricule, methode, MOYENNE_TRIMESTRIELLE, trimestre, -1, minCoefficient, ignore);
            } else {
                CalculMoyenneAllStudentsInClasse(Annee, MOYENNE_TRIMESTRIELLE, trimestre, CodeClasse, EnRegleUniquement, ignore);
            }
        }
        if (MoyennesExistent(Annee, MOYENNE_ANNUELLE, CodeClasse, QString())) {
            if (!Matricule.isEmpty()) {
                QString methode;
                GetMethodeCalculMoyenne(Annee, ANNUAL_METHOD_KEY, methode);
                CalculMoyenneEleve(Annee, CodeClasse, Matricule, methode, MOYENNE_ANNUELLE, -1, NbMinSessions(Annee),
                                   minCoefficient, ignore);
            } else {
                CalculMoyenneAllStudentsInClasse(Annee, MOYENNE_ANNUELLE, -1, CodeClasse, EnRegleUniquement, ignore);
            }
        }
    } catch (const std::exception& e) {
        throw Exception(ExceptionMessage(e));
    }
}
