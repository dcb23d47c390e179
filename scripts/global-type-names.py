#!/usr/bin/env python3
"""Lists the class, struct, union and enum names that two source files define at global scope or
in one named namespace.

Two types of one name at global scope in one program break the one-definition rule: the linker
keeps one copy of the code generated for both (a QList of either, an inline member, ...), and the
program runs the code of one layout on the data of the other. The same holds for two types of one
name in one named namespace (N::Type in two files), and for two classes without a name of their
own that a typedef names alike (typedef struct { ... } Name;): the linker knows such a class by
that name. A type belongs in its unit's own namespace or in an anonymous one.

Usage: global-type-names.py [ROOT]   (ROOT: the source tree, by default the parent of scripts/)
       global-type-names.py --self-test   (the reading of the sources, on a tree of samples)

Every .h and .cpp under ROOT is read, build folders and hidden folders aside. A definition counts
when it stands outside every anonymous namespace, class and function (at global scope or in named
namespaces, under its qualified name: namespace A { namespace B { struct T ... } } and
namespace A::B { struct T ... } both define A::B::T): a forward declaration does not, nor a nested
class defined out of line (Outer::Inner), nor a specialisation (Name<...>), nor the second name of
a typedef of a class that has one (typedef struct Name { ... } Alias;). Each test folder
(tests/<name>) and each benchmark program (bench/<name>.cpp) is a program of its own, linked with
the libraries but not with one another: two of them may each define a type of one name. Exits 1,
listing each name and its files, when any name is defined in two files of one program; 0
otherwise.
"""

import os
import re
import sys

CLASS_KEYS = {"class", "struct", "union", "enum"}
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def strip_source(text):
    """The text with comments, string and character literals and preprocessor lines blanked out
    (newlines kept)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start:
            j = i
            while j < n and text[j] in " \t":
                j += 1
            if j < n and text[j] == "#":
                # A directive, with its continuation lines.
                while j < n and text[j] != "\n":
                    if text[j] == "\\" and j + 1 < n and text[j + 1] == "\n":
                        out.append("\n")
                        j += 2
                        continue
                    if text.startswith("/*", j):
                        end = text.find("*/", j + 2)
                        end = n if end < 0 else end + 2
                        out.append("\n" * text.count("\n", j, end))
                        j = end
                        continue
                    if text.startswith("//", j):
                        while j < n and text[j] != "\n":
                            j += 1
                        break
                    j += 1
                i = j
                continue
        line_start = False
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end) + " ")
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            # A raw string: R"delim( ... )delim", with any encoding prefix before the R.
            if c == '"' and i > 0 and text[i - 1] == "R":
                m = re.match(r'"([^ ()\\\t\n]{0,16})\(', text[i:])
                if m:
                    close = ")" + m.group(1) + '"'
                    end = text.find(close, i + m.end())
                    end = n if end < 0 else end + len(close)
                    out.append("\n" * text.count("\n", i, end) + " ")
                    i = end
                    continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" ")
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


TOKEN = re.compile(r"[A-Za-z_][A-Za-z0-9_]*|::|\[\[|\]\]|\d[\w.']*|\S")


def tokens(text):
    line, pos = 1, 0
    for m in TOKEN.finditer(text):
        line += text.count("\n", pos, m.start())
        pos = m.start()
        yield m.group(0), line


def class_name(head):
    """The name of the class a statement head defines (the tokens before its '{'), "" for a class
    without a name, or None when the head opens no class body (a function, an initializer, a
    namespace, ...)."""
    toks = [t for t, _ in head]
    # The last class key after which nothing at depth 0 is a parenthesis: before it stand template
    # parameters, attributes or a macro call; a parenthesis after it makes a function.
    for k in range(len(toks) - 1, -1, -1):
        if toks[k] not in CLASS_KEYS:
            continue
        if k > 0 and toks[k - 1] == "enum":
            continue  # "enum class": the key is the enum
        rest = toks[k + 1:]
        if rest and rest[0] in ("class", "struct"):
            rest = rest[1:]  # enum class / enum struct
        names = []
        i = 0
        while i < len(rest):
            t = rest[i]
            if t in (":", "{"):
                break
            if t == "[[":  # an attribute
                while i < len(rest) and rest[i] != "]]":
                    i += 1
            elif t == "(":
                if i == 0 or rest[i - 1] != "alignas":
                    return None  # a function returning the type
                depth = 0
                while i < len(rest):
                    depth += rest[i] == "("
                    depth -= rest[i] == ")"
                    if depth == 0:
                        break
                    i += 1
            elif t == "<":
                return None  # a specialisation
            elif t == "::":
                return None  # a nested class defined out of line, or a qualified name
            elif IDENT.fullmatch(t) and t not in ("final", "alignas"):
                names.append(t)
            i += 1
        after = rest[i:]
        depth = 0
        for t in after:
            if t == "<":
                depth += 1
            elif t == ">":
                depth -= 1
            elif t == "(" and depth == 0:
                return None
        return names[-1] if names else ""  # no name: an anonymous type
    return None


def namespace_name(toks):
    """The name a namespace head opens ("A::B" for a nested one), "" for an anonymous one."""
    k = len(toks) - 1 - toks[::-1].index("namespace")
    return "".join(t for t in toks[k + 1:] if t == "::" or IDENT.fullmatch(t))


def typedef_name(toks):
    """The name a typedef gives a class without a name of its own: its first declarator that is a
    plain name (in "} N, *P;" N names the class, P only a pointer to it), or None."""
    declarator = []
    for t in toks + [","]:
        if t == ",":
            if len(declarator) == 1 and IDENT.fullmatch(declarator[0]):
                return declarator[0]
            declarator = []
        else:
            declarator.append(t)
    return None


def global_types(path):
    """(name, line) of each type defined at global scope or in a named namespace in the file: the
    name is qualified by its namespaces ("N::Type"). A class without a name counts under the name a
    typedef gives it (typedef struct { ... } Name;), its name for the linker."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip_source(f.read())
    found = []
    # Each open brace: the namespace it opens ("" for the braces of an extern "C" block, which
    # keep the scope around them), or None when what it opens is no namespace of a name the linker
    # sees (a class, a function, an anonymous namespace, ...). A class without a name of its own,
    # opened by a typedef, is the tuple (its namespace, its line).
    stack = []
    head = []
    pending = None  # the class without a name just closed: its typedef name comes before the ";"

    def scope():
        """The namespace of what is defined here, or None when that has no name the linker sees."""
        names = []
        for s in stack:
            if not isinstance(s, str):
                return None
            if s:
                names.append(s)
        return "::".join(names)

    def record(name, ns, line):
        found.append((ns + "::" + name if ns else name, line))

    for tok, line in tokens(text):
        if tok == "{":
            ns = scope()
            toks = [t for t, _ in head]
            if "namespace" in toks:
                name = namespace_name(toks)
                stack.append(name if name and ns is not None else None)
            elif toks == ["extern"]:
                stack.append("" if ns is not None else None)  # extern "C" { ... } (its string blanked out)
            else:
                name = class_name(head) if ns is not None else None
                if name:
                    record(name, ns, head[0][1] if head else line)
                if name == "" and "typedef" in toks:
                    stack.append((ns, head[0][1]))
                else:
                    stack.append(None)
            head = []
            pending = None
        elif tok == "}":
            if stack:
                closed = stack.pop()
                pending = closed if isinstance(closed, tuple) else None
            head = []
        elif tok == ";":
            if pending:
                name = typedef_name([t for t, _ in head])
                if name:
                    record(name, pending[0], pending[1])
            pending = None
            head = []
        else:
            head.append((tok, line))
    return found


def program_of(rel):
    """The separate program a file belongs to, or None for the code every program links."""
    parts = rel.split("/")
    if parts[0] == "tests" and len(parts) > 2 and parts[1] != "support":
        return "tests/" + parts[1]
    if parts[0] == "bench" and len(parts) == 2 and parts[1].endswith(".cpp"):
        return rel
    return None


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        dirnames[:] = sorted(d for d in dirnames
                             if not d.startswith(".") and not d.startswith("build") and d != "var"
                             and not os.path.exists(os.path.join(dirpath, d, "CMakeCache.txt")))
        for f in sorted(filenames):
            if f.endswith((".h", ".cpp")):
                yield os.path.normpath(os.path.join(rel_dir, f))


def clashes(root):
    """{name: [(file, line), ...]} of the names defined in two files of one program."""
    defs = {}
    for rel in source_files(root):
        for name, line in global_types(os.path.join(root, rel)):
            defs.setdefault(name, [])
            if not any(f == rel for f, _ in defs[name]):
                defs[name].append((rel, line))
    out = {}
    for name, places in defs.items():
        bad = False
        for a in range(len(places)):
            for b in range(a + 1, len(places)):
                pa, pb = program_of(places[a][0]), program_of(places[b][0])
                if pa is None or pb is None or pa == pb:
                    bad = True
        if bad:
            out[name] = places
    return out


# Each sample file defines (or only seems to define) types; the names of one file are given again
# by a second file of the same program.
SAMPLE = r'''
#include "x.h"
#define FAUX struct EnMacro { \\
    int x; }
// struct EnCommentaire { };
/* struct EnBloc { }; */
const char* texte = "struct EnChaine { }";
const char* brut = R"x(struct EnBrut { } ")x";
const char c = '{';
const int grand = 1'000'000;
struct Declaree;
namespace N { struct DansNamespace { }; }
namespace { struct DansAnonyme { }; }
namespace A::B { class DansImbrique { }; }
class Objet : public QObject, private Base<int, Autre<char>> {
    Q_OBJECT
    struct Interne { };
public:
    void f() { struct Locale { }; }
};
template <typename T, class U = Base<T>> struct Modele final { T t; };
template <> struct Modele<int, int> { };
enum class Couleur : int { Rouge, Vert };
enum Plain { UN, DEUX };
enum { ANONYME = 1 };
Q_DECLARE_METATYPE(Objet) struct ApresMacro { };
struct Objet::Dehors { };
struct Retour fonction(int a) { return {}; }
extern "C" { struct EnC { int a; }; }
typedef struct Nommee { int a; } Alias;
union [[nodiscard]] Union { int a; float b; };
struct alignas(16) Aligne { float v[4]; };
auto lambda = [] { struct DansLambda { }; return 0; };
'''
SAMPLE_CLASHES = ["ApresMacro", "Couleur", "EnC", "Modele", "Nommee", "Objet", "Plain", "Union", "Aligne",
                  "N::DansNamespace", "A::B::DansImbrique"]

# Named namespaces and classes named by a typedef: two files that each define one.
NAMESPACES = [r'''
namespace Un { struct Meme { int a; }; }
namespace Deux::Trois { class Imbrique { int a; }; }
namespace Cache { namespace { struct Interne { int a; }; } }
inline namespace V1 { struct EnLigne { int a; }; }
typedef struct { int a; } Anonyme;
typedef struct { int a; } *PointeurSeul;
typedef enum { X, Y } Etat;
typedef struct Etiquetee { int a; } Synonyme;
namespace Un { typedef struct { int b; } DansUn, *PDansUn; }
struct Porteur { typedef struct { int c; } Membre; };
struct { int a; } variable;
''', r'''
namespace Autre { struct Meme { double d; }; }
namespace Deux { namespace Trois { class Imbrique { double d; }; } }
namespace Cache { namespace { struct Interne { double d; }; } }
inline namespace V1 { struct EnLigne { double d; }; }
typedef struct { double d; } Anonyme;
typedef struct { double d; } *PointeurSeul;
typedef enum { Z } Etat;
typedef struct Etiquetee { double d; } Synonyme;
namespace Un { typedef struct
{
    double d;
} DansUn; }
struct Porteur2 { typedef struct { double d; } Membre; };
struct { double d; } variable;
''']
NAMESPACE_CLASHES = ["Deux::Trois::Imbrique", "V1::EnLigne", "Anonyme", "Etat", "Etiquetee", "Un::DansUn"]


def self_test():
    import tempfile
    with tempfile.TemporaryDirectory() as root:
        files = {"core/a.h": SAMPLE, "marks/b.cpp": SAMPLE,
                 # Two test programs may each have a fixture of one name, one program may not.
                 "tests/x/T.cpp": "class Fixture { };", "tests/y/T.cpp": "class Fixture { };",
                 "tests/z/T.cpp": "class Double { };", "tests/z/U.cpp": "struct Double { };",
                 "tests/support/S.h": "struct Partage { };", "tests/w/P.cpp": "struct Partage { };",
                 "build/x.h": "struct Construit { };", "build-san/x.h": "struct Construit { };",
                 "structure/n.h": NAMESPACES[0], "results/n.cpp": NAMESPACES[1],
                 # The same holds in a named namespace and for a typedef name.
                 "tests/x/N.cpp": "namespace Outils { struct Aide { }; }",
                 "tests/y/N.cpp": "namespace Outils { struct Aide { }; }",
                 "tests/z/N.cpp": "namespace Outils { typedef struct { int a; } Lien; }",
                 "tests/z/M.cpp": "namespace Outils { typedef struct { char c; } Lien; }"}
        for rel, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        got = sorted(clashes(root))
        want = sorted(SAMPLE_CLASHES + NAMESPACE_CLASHES + ["Double", "Partage", "Outils::Lien"])
        if got != want:
            print("expected:", " ".join(want))
            print("found:   ", " ".join(got))
            return 1
    print("the samples give exactly their clashes")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = clashes(os.path.abspath(root))
    for name in sorted(found):
        print(f"{name} is defined in more than one file:")
        for f, line in found[name]:
            print(f"  {f}:{line}")
    if found:
        print(f"{len(found)} name(s): give each type its own name, or put it in its unit's namespace "
              "or an anonymous one.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
