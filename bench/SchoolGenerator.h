#pragma once
// A generated school for the benchmarks: sections, levels, classes, subjects with coefficients,
// students, one set-up per class, subject and sequence with its assignments, and marks (a few
// dispensed). Rows are written with multi-row statements on the given connection, whose current
// database is the year database to fill.

#include "Database.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

struct SchoolSize {
    int students = 2000;
    int classes = 40;
    int subjects = 12;
    int assignments = 2;  // per subject and sequence
    int sequences = 6;
};

namespace SchoolGenerator {

// Sends the rows in statements of at most `batch` groups.
class BatchInsert {
public:
    BatchInsert(TSQLConnection& c, QString head, int batch = 2000) : c_(c), head_(std::move(head)), batch_(batch) {}
    ~BatchInsert() { Flush(); }
    void Add(const QString& group)
    {
        groups_ << group;
        if (groups_.size() >= batch_) Flush();
    }
    void Flush()
    {
        if (groups_.isEmpty()) return;
        c_.Execute(head_ + groups_.join(QLatin1Char(',')));
        groups_.clear();
    }

private:
    TSQLConnection& c_;
    QString head_;
    int batch_;
    QStringList groups_;
};

inline QString ClassCode(int i) { return QStringLiteral("C%1").arg(i + 1, 3, 10, QLatin1Char('0')); }
inline QString SubjectCode(int i) { return QStringLiteral("MAT%1").arg(i + 1, 2, 10, QLatin1Char('0')); }
inline QString StudentCode(int i) { return QStringLiteral("E%1").arg(i + 1, 6, 10, QLatin1Char('0')); }

// The class of a student: students are spread evenly, the first classes taking the remainder.
inline int ClassOf(int student, const SchoolSize& s) { return student % s.classes; }

// The id of the seeded language of that code ("FR", "EN").
inline int LanguageId(TSQLConnection& c, const QString& code)
{
    TSQLQuery q(nullptr, &c);
    q.SQL << QStringLiteral("SELECT id FROM langue WHERE code = :code");
    q.Bind(QStringLiteral("code"), code);
    q.Open();
    if (q.Rows().isEmpty()) throw Exception(QStringLiteral("Langue %1 absente de la base de l'année.").arg(code));
    return q.Rows().first().first().toInt();
}

inline void Generate(TSQLConnection& c, const SchoolSize& s, quint32 seed = 20240901)
{
    QRandomGenerator rnd(seed);
    const int fr = LanguageId(c, QStringLiteral("FR")), en = LanguageId(c, QStringLiteral("EN"));
    c.Execute(QStringLiteral("INSERT INTO section(id, code, libelle) VALUES(1, 'FR', 'Francophone'), (2, 'EN', 'Anglophone')"));
    const int levels = std::max(1, std::min(s.classes, 10));
    {
        BatchInsert niveau(c, QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) VALUES"));
        for (int l = 0; l < levels; ++l)
            niveau.Add(QStringLiteral("('N%1', 'Niveau %1', %2, %3)").arg(l + 1).arg(l % 5 + 1).arg(l < 5 ? 1 : 2));
    }
    {
        BatchInsert classe(c, QStringLiteral("INSERT INTO classe(code, lib, niv, id_langue, min_coefficient) VALUES"));
        for (int k = 0; k < s.classes; ++k)
            classe.Add(QStringLiteral("('%1', 'Classe %1', 'N%2', %3, 4)").arg(ClassCode(k)).arg(k % levels + 1).arg(k % levels < 5 ? fr : en));
    }
    {
        BatchInsert matiere(c, QStringLiteral("INSERT INTO matiere(code, lib) VALUES"));
        for (int m = 0; m < s.subjects; ++m) matiere.Add(QStringLiteral("('%1', 'Matière %2')").arg(SubjectCode(m)).arg(m + 1));
        BatchInsert cm(c, QStringLiteral("INSERT INTO classe_matiere(classe, matiere, coefficient, groupe, enseignant) VALUES"));
        for (int k = 0; k < s.classes; ++k)
            for (int m = 0; m < s.subjects; ++m)
                cm.Add(QStringLiteral("('%1', '%2', %3, %4, 'P%5')").arg(ClassCode(k), SubjectCode(m)).arg(m % 5 + 1).arg(m % 3 + 1).arg(m + 1));
    }
    {
        BatchInsert personne(c, QStringLiteral("INSERT INTO personne(mat, nom, pnom, typ) VALUES"));
        BatchInsert eleve(c, QStringLiteral("INSERT INTO eleve(mat, idclasse, sexe, exclu, en_regle) VALUES"));
        for (int e = 0; e < s.students; ++e) {
            personne.Add(QStringLiteral("('%1', 'Nom%2', 'Prenom%2', 'élève')").arg(StudentCode(e)).arg(e + 1));
            eleve.Add(QStringLiteral("('%1', '%2', '%3', '0', '1')").arg(StudentCode(e), ClassCode(ClassOf(e, s)), e % 2 ? QStringLiteral("F") : QStringLiteral("M")));
        }
    }
    // Set-ups and assignments: ids are given here so that the marks can name them.
    int config = 0, devoir = 0;
    QVector<QVector<QPair<int, double>>> devoirsOf(s.classes * s.subjects * s.sequences);  // (id, weight) per set-up
    {
        BatchInsert conf(c, QStringLiteral("INSERT INTO config_nb_devoir_seq(id, classe, matiere, `sequence`, nb_devoirs) VALUES"));
        BatchInsert pd(c, QStringLiteral("INSERT INTO proportion_devoirs(id, intitule, proportion, idconfig) VALUES"));
        const double poids = 100.0 / s.assignments;
        for (int k = 0; k < s.classes; ++k)
            for (int m = 0; m < s.subjects; ++m)
                for (int q = 1; q <= s.sequences; ++q) {
                    ++config;
                    conf.Add(QStringLiteral("(%1, '%2', '%3', '%4', %5)").arg(config).arg(ClassCode(k), SubjectCode(m)).arg(q).arg(s.assignments));
                    for (int a = 0; a < s.assignments; ++a) {
                        ++devoir;
                        const double p = a + 1 < s.assignments ? poids : 100.0 - poids * (s.assignments - 1);
                        pd.Add(QStringLiteral("(%1, 'Devoir %2', %3, %4)").arg(devoir).arg(a + 1).arg(FloatToSql(p)).arg(config));
                        devoirsOf[config - 1] << qMakePair(devoir, p);
                    }
                }
    }
    BatchInsert note(c, QStringLiteral("INSERT INTO note(eleve, note, id_proportion, proportion) VALUES"), 5000);
    for (int e = 0; e < s.students; ++e) {
        const int k = ClassOf(e, s);
        for (int m = 0; m < s.subjects; ++m)
            for (int q = 1; q <= s.sequences; ++q) {
                const int cfg = (k * s.subjects + m) * s.sequences + (q - 1);
                for (const auto& [id, poids] : devoirsOf[cfg]) {
                    const bool dispense = rnd.bounded(100) < 3;  // dispensed: -1 with weight 0
                    const double n = dispense ? -1 : rnd.bounded(2001) / 100.0;
                    note.Add(QStringLiteral("('%1', %2, %3, %4)")
                                 .arg(StudentCode(e), FloatToSql(n))
                                 .arg(id)
                                 .arg(FloatToSql(dispense ? 0 : poids)));
                }
            }
    }
}

} // namespace SchoolGenerator

#include "Installer.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QFile>
#include <cstdio>

namespace SchoolGenerator {

// Options shared by the bench programs: --students N --classes N --subjects N --assignments N
// --port P (default: the port file of $DURUZI_TESTDB_DIR, a server started with
// scripts/mariadb-server.sh start DIR --fast). Unknown options stop the program with its usage.
struct Options {
    SchoolSize size;
    Installer::ServerSettings server;
    QString year = QStringLiteral("2090/2091");
};

inline Options ParseOptions(int argc, char** argv, const char* program)
{
    Options o;
    o.server.user = QStringLiteral("duruzi");
    o.server.password = QStringLiteral("duruzi");
    o.server.port.clear();
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString k = QString::fromLocal8Bit(argv[i]);
        const QString v = QString::fromLocal8Bit(argv[i + 1]);
        if (k == QLatin1String("--students")) o.size.students = v.toInt();
        else if (k == QLatin1String("--classes")) o.size.classes = v.toInt();
        else if (k == QLatin1String("--subjects")) o.size.subjects = v.toInt();
        else if (k == QLatin1String("--assignments")) o.size.assignments = v.toInt();
        else if (k == QLatin1String("--port")) o.server.port = v;
        else if (k == QLatin1String("--year")) o.year = v;
        else {
            std::fprintf(stderr, "usage: %s [--students N] [--classes N] [--subjects N] [--assignments N] [--port P] [--year YYYY/YYYY]\n", program);
            std::exit(2);
        }
    }
    if (o.server.port.isEmpty()) {
        QFile f(qEnvironmentVariable("DURUZI_TESTDB_DIR") + QStringLiteral("/port"));
        if (f.open(QIODevice::ReadOnly)) o.server.port = QString::fromLatin1(f.readAll()).trimmed();
    }
    if (o.server.port.isEmpty() || o.size.students < 1 || o.size.classes < 1 || o.size.subjects < 1 || o.size.assignments < 1) {
        std::fprintf(stderr, "%s: no server (give --port, or DURUZI_TESTDB_DIR of a server started with "
                             "scripts/mariadb-server.sh start DIR --fast) or a size below 1\n", program);
        std::exit(2);
    }
    return o;
}

// Connects the data module to the year database of the options, as the bench's user.
inline void ConnectDataModule(const Options& o)
{
    TLoginState& s = Session();
    s.Serveur = o.server.host;
    s.Port = o.server.port;
    s.Utilisateur = o.server.user;
    s.MotDePasse = o.server.password;
    s.Annee = o.year;
    s.AnneeActive = true;
    s.CanEditArchive = true;
    s.BaseDeDonnees = YearDatabaseName(o.year);
    s.Login = QStringLiteral("bench");
    if (!TQDataModule) TQDataModule = new TTQDataModule();
    TQDataModule->ConfigureConnections();
}

// Creates the year database afresh on the server, fills it, and connects the data module to it.
inline void CreateSchool(const Options& o, TSQLConnection& server)
{
    Installer::ConfigureServerConnection(server, o.server);
    server.Open();
    Installer::DropDatabase(server, YearDatabaseName(o.year));
    Installer::CreateYearDatabase(server, o.year);
    Generate(server, o.size);
    ConnectDataModule(o);
}

} // namespace SchoolGenerator
