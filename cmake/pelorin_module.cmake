# One place that decides how every target is built: standard, warnings, defines, sanitizers
# and the shared precompiled Qt headers. Nobody calls add_library or add_executable directly.

set(_pelorin_warnings -Wall -Wextra -Wpedantic -Wshadow -Werror=return-type)
set(_pelorin_defines
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_FOREACH
    QT_NO_JAVA_STYLE_ITERATORS
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

# Every target sees the same Qt base, so the shared precompiled header is valid for all of them.
add_library(pelorin_base INTERFACE)
target_link_libraries(pelorin_base INTERFACE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network QCoro6::Core)

function(_pelorin_common_settings target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target} PUBLIC pelorin_base)
    target_compile_options(${target} PRIVATE ${_pelorin_warnings})
    if(PELORIN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE ${_pelorin_defines})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(PELORIN_SANITIZE)
        string(REPLACE ";" "," _san "${PELORIN_SANITIZE}")
        target_compile_options(${target} PRIVATE -fsanitize=${_san} -fno-omit-frame-pointer)
        # GCC's flow analysis sees the sanitizers' checks as paths that skip initialisation.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
        endif()
        target_link_options(${target} PRIVATE -fsanitize=${_san})
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# Shared precompiled header for the Qt headers every target includes; one build, reused.
add_library(pelorin_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_stub.cpp)
_pelorin_common_settings(pelorin_pch)
target_precompile_headers(pelorin_pch PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QMap> <QtCore/QVariant> <QtCore/QJsonObject> <QtCore/QJsonArray>
    <QtCore/QJsonDocument> <QtCore/QJsonValue> <QtCore/QDateTime> <QtCore/QUrl>
    <QtCore/QPointer> <QtCore/QTimer> <QtWidgets/QWidget> <QtWidgets/QLabel>
    <QtWidgets/QPushButton> <QtWidgets/QBoxLayout> <QtWidgets/QLineEdit>
    <QtNetwork/QNetworkReply> <QCoro/QCoroTask> <memory> <optional> <functional> <vector>
    <string> <stdexcept>)

function(_pelorin_use_pch target)
    if(NOT PELORIN_SANITIZE)
        target_precompile_headers(${target} REUSE_FROM pelorin_pch)
    endif()
endfunction()

# pelorin_add_module(NAME <name> SOURCES <files...> DEPENDS <targets...>)
# Creates the library pelorin_<name> with the alias Pelorin::<name>: static, or shared under
# PELORIN_SHARED_MODULES (the sanitizer build, where every test carrying its own copy of the
# instrumented modules would take tens of gigabytes).
function(pelorin_add_module)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
    set(target pelorin_${ARG_NAME})
    if(PELORIN_SHARED_MODULES)
        add_library(${target} SHARED ${ARG_SOURCES})
    else()
        add_library(${target} STATIC ${ARG_SOURCES})
    endif()
    add_library(Pelorin::${ARG_NAME} ALIAS ${target})
    _pelorin_common_settings(${target})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    _pelorin_use_pch(${target})
endfunction()

# Relative relocations packed into a bitmap: the program's table of them shrinks by some hundred
# kilobytes, which the loader reads at every start.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" PELORIN_PACKED_RELOCATIONS)

# pelorin_add_executable(NAME <name> SOURCES <files...> DEPENDS <targets...>)
function(pelorin_add_executable)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    _pelorin_common_settings(${ARG_NAME})
    if(PELORIN_PACKED_RELOCATIONS)
        target_link_options(${ARG_NAME} PRIVATE "LINKER:-z,pack-relative-relocs")
    endif()
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS})
    _pelorin_use_pch(${ARG_NAME})
endfunction()

# pelorin_add_test(NAME <name> SOURCES <files...> DEPENDS <targets...> [LABEL <label>]
#                  [PARTS <part...>])
# A Qt Test executable registered with CTest, headless.
function(pelorin_add_test)
    cmake_parse_arguments(ARG "" "NAME;LABEL" "SOURCES;DEPENDS;PARTS" ${ARGN})
    set(target test_${ARG_NAME})
    add_executable(${target} ${ARG_SOURCES})
    _pelorin_common_settings(${target})
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} Qt6::Test)
    # Tests reach shared test code as "tests/...".
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    _pelorin_use_pch(${target})
    # The tests read icons and images from the build's assets, so building one test copies them.
    if(TARGET pelorin_assets)
        add_dependencies(${target} pelorin_assets)
    endif()
    if(NOT ARG_LABEL)
        set(ARG_LABEL misc)
    endif()
    set(environment "QT_QPA_PLATFORM=offscreen;PELORIN_ASSETS_DIR=${CMAKE_BINARY_DIR}/bin/assets")
    if(NOT ARG_PARTS)
        add_test(NAME ${ARG_NAME} COMMAND ${target})
        set_tests_properties(${ARG_NAME} PROPERTIES
            LABELS ${ARG_LABEL} TIMEOUT 300 ENVIRONMENT "${environment}")
        return()
    endif()
    # One CTest per part, so the parts run side by side; the test reads its part from
    # PELORIN_TEST_PART.
    foreach(part ${ARG_PARTS})
        add_test(NAME ${ARG_NAME}_${part} COMMAND ${target})
        set_tests_properties(${ARG_NAME}_${part} PROPERTIES
            LABELS ${ARG_LABEL} TIMEOUT 300
            ENVIRONMENT "${environment};PELORIN_TEST_PART=${part}")
    endforeach()
endfunction()

# pelorin_add_plugin(NAME <name> OUTPUT_DIRECTORY <dir> SOURCES <files...> DEPENDS <targets...>)
# A Qt plugin pelorin_<name> (a shared module loaded at run time with QPluginLoader, linked by
# nothing). It links no Pelorin static library: what it shares with the program is compiled in.
function(pelorin_add_plugin)
    cmake_parse_arguments(ARG "" "NAME;OUTPUT_DIRECTORY" "SOURCES;DEPENDS" ${ARGN})
    set(target pelorin_${ARG_NAME})
    add_library(${target} MODULE ${ARG_SOURCES})
    _pelorin_common_settings(${target})
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
endfunction()
