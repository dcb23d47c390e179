# Precompiled Qt and standard headers, one set for every library and test program: the headers
# nearly every unit includes, and that change only with the system's packages. Turn off with
# -DDURUZI_PCH=OFF (for instance to check that each unit includes what it uses).
option(DURUZI_PCH "Precompile the common Qt headers" ON)
set(DURUZI_PCH_HEADERS
  <QString> <QStringList> <QList> <QMap> <QVariant> <QDate> <QDateTime> <QObject> <QPointer>
  <QWidget> <QDialog> <QComboBox> <QLineEdit> <QLabel> <QPushButton> <QCheckBox> <QListWidget>
  <QTableWidget> <QHBoxLayout> <QVBoxLayout> <QGridLayout> <QFormLayout> <QApplication>
  <QFile> <QDir> <QFileInfo> <QImage> <QLocale>
  <memory> <vector> <functional> <algorithm>)

# duruzi_precompile(TARGET [REUSE_FROM other]): the common headers for that target.
function(duruzi_precompile target)
  cmake_parse_arguments(ARG "" "REUSE_FROM" "" ${ARGN})
  if(NOT DURUZI_PCH)
    return()
  endif()
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${DURUZI_PCH_HEADERS})
  endif()
endfunction()

# duruzi_build_paths(TARGET NAME VALUE [NAME VALUE]...): paths of this clone or of this build folder,
# which differ from one clone to the next, given to TARGET's units as constants
# `extern const char NAME[]` of a small unit the build writes. The units that read them declare
# them, and so compile the same in every clone: a second clone finds them in the compiler cache and
# compiles again only that small unit (a path given by -D to a unit makes it miss the cache in
# every other clone). VALUE may hold generator expressions.
function(duruzi_build_paths target)
  set(_text "// Written by the build: paths of this clone and of its build folder.\n")
  set(_args ${ARGN})
  while(_args)
    list(POP_FRONT _args _name _value)
    string(APPEND _text "extern const char ${_name}[] = \"${_value}\";\n")
  endwhile()
  set(_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp")
  file(GENERATE OUTPUT "${_file}" CONTENT "${_text}")
  target_sources(${target} PRIVATE "${_file}")
  set_source_files_properties("${_file}" PROPERTIES GENERATED ON SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# duruzi_library(NAME DEPENDS dep...)
# One static library per folder, made of the .cpp/.h files in it and in its sub-folders by kind
# (core/entities, shell/accounts, ...), each of which is also on the include path. A sub-folder that
# has a CMakeLists.txt of its own is a library of its own (platform/report). A folder that has no
# source yet gives an interface library, so that the layers above can name it already.
function(duruzi_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(_dirs "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB _children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(_c ${_children})
    if(IS_DIRECTORY "${_c}" AND NOT EXISTS "${_c}/CMakeLists.txt")
      list(APPEND _dirs "${_c}")
    endif()
  endforeach()
  set(_src)
  foreach(_d ${_dirs})
    file(GLOB _s CONFIGURE_DEPENDS "${_d}/*.cpp" "${_d}/*.h")
    list(APPEND _src ${_s})
  endforeach()
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${_dirs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    duruzi_precompile(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${_dirs})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()
