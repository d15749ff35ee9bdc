# kovu3_add_gtest(NAME SOURCES... [LIBS lib...])
# One test program per class or file format; every TEST becomes its own CTest test. It links
# the layer its folder tests (KOVU3_TEST_LAYER, set by that folder) and LIBS.
function(kovu3_add_gtest name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    # Test programs stay out of bin/, the program folder of a build.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${KOVU3_TEST_LAYER} kovu3testsupport GTest::gtest_main
                                          ${ARG_LIBS})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "KOVU3_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# kovu3_add_qttest(NAME SOURCES... [LIBS lib...])
# A Qt Test program run without a display.
function(kovu3_add_qttest name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${KOVU3_TEST_LAYER} kovu3testsupport Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
                         "QT_QPA_PLATFORM=offscreen;KOVU3_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# kovu3_add_layer(NAME FOLDER folder [QT] SOURCES source... LINKS library...)
# One layer of the program: a static library of the sources of app/<folder>, linking the
# layers below it. A small program links every object of the library with nothing but what
# it declares, so a call into a layer it does not link (one above it, or beside it) is an
# undefined reference and the build fails.
function(kovu3_add_layer name)
    cmake_parse_arguments(ARG "QT" "FOLDER" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    kovu3_layer_folder(${name} ${ARG_FOLDER})

    set(check ${name}-link-check)
    add_executable(${check} ${PROJECT_SOURCE_DIR}/cmake/link_check_main.cpp)
    target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
    set_target_properties(${check} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link-checks)
endfunction()

# kovu3_layer_folder(TARGET FOLDER)
# Names the folder of app/ whose code TARGET holds; the `layers` test allows that folder's
# includes only from the folders of the targets it links.
function(kovu3_layer_folder target folder)
    set_property(GLOBAL APPEND PROPERTY KOVU3_LAYER_TARGETS ${target})
    set_property(TARGET ${target} PROPERTY KOVU3_FOLDER ${folder})
endfunction()

# kovu3_layer_not_built(FILE...)
# Files of app/ (relative to it) that this build leaves out, such as the graph command of a
# build without Qt; the `layers` test passes them over.
function(kovu3_layer_not_built)
    set_property(GLOBAL APPEND PROPERTY KOVU3_LAYER_NOT_BUILT ${ARGN})
endfunction()

# kovu3_write_layer_table(FILE)
# One line per folder of app/: the folder, then every folder it may include from (its own
# and those of every layer its target links, directly or not); then a line "-" and the
# files left out of this build.
function(kovu3_write_layer_table file)
    get_property(targets GLOBAL PROPERTY KOVU3_LAYER_TARGETS)
    get_property(not_built GLOBAL PROPERTY KOVU3_LAYER_NOT_BUILT)
    set(table "")
    foreach(target ${targets})
        set(reached ${target})
        set(queue ${target})
        while(queue)
            list(POP_FRONT queue current)
            get_target_property(links ${current} LINK_LIBRARIES)
            foreach(link ${links})
                if(link IN_LIST targets AND NOT link IN_LIST reached)
                    list(APPEND reached ${link})
                    list(APPEND queue ${link})
                endif()
            endforeach()
        endwhile()
        set(folders "")
        foreach(layer ${reached})
            get_target_property(folder ${layer} KOVU3_FOLDER)
            list(APPEND folders ${folder})
        endforeach()
        list(JOIN folders " " line)
        string(APPEND table "${line}\n")
    endforeach()
    list(JOIN not_built " " line)
    string(APPEND table "- ${line}\n")
    file(WRITE ${file} "${table}")
endfunction()
