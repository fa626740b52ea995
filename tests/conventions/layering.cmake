# The include check: every source folder includes only itself and the layers below it.
#
#   cmake -DSOURCE_DIR=<tree> -P layering.cmake
#       checks the C++ files of the tree (those git knows of, tracked or new and not ignored;
#       every file below the tree when it is no git checkout);
#   cmake -DSELF_TEST=ON -DWORK_DIR=<empty folder> -P layering.cmake
#       runs the check on small trees, each with one include, and fails when it judges one
#       wrongly.
#
# Includes are folder-qualified ("rules/svr_card.h"), so an include names its layer. Files under
# tests/, bench/ and fuzz/ may include anything; nothing else may include them.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/tree_checks.cmake)

# The layers, lowest first: "name|pattern". A path belongs to the first layer whose pattern
# matches it. engine/base/ holds two libraries (engine/CMakeLists.txt): the random engine, the
# clock, UTF-8 decoding and the plain geometry and colour types have no I/O and no third-party
# library; the files, the key-value store, Base64 and the rest are the I/O part. The kernel is
# engine/ with its media and widget folders; the renderer and window (engine/render/, SDL) lie
# above it. A new folder of engine/ belongs to no layer until it is added here.
set(TL_LAYERS
    "engine_base|^engine/base/(random|clock|utf8|geometry|color)\\.(h|cpp)$"
    "engine_io|^engine/base/"
    "engine_jni|^engine/jni/"
    "engine|^engine/([^/]+$|media/|ui/)"
    "engine_render|^engine/render/"
    "core|^core/"
    "rules|^rules/"
    "ai|^ai/"
    "protocol|^protocol/"
    "server|^server/"
    "match|^match/"
    "client|^client/"
    "lobby|^lobby/"
    "gameplay|^gameplay/"
    "app|^app/"
    "tests|^tests/"
    "bench|^bench/"
    "fuzz|^fuzz/")

# Layers whose files are not checked.
set(TL_UNCHECKED tests bench fuzz)

# What a layer may include besides itself. A layer missing here may include every layer listed
# before it in TL_LAYERS. The card rules and the bot AI are pure card logic: the rules use only
# the random engine of the base, the AI the base, the core services (remote configuration) and
# the rules, never the scene graph or the store directly.
set(TL_ALLOWED_engine_base "")
set(TL_ALLOWED_engine_jni "engine_base;engine_io")
set(TL_ALLOWED_rules "engine_base")
set(TL_ALLOWED_ai "engine_base;core;rules")
# The message catalogue lies between the card rules and the offline server: it codes messages with
# the core's JSON and message bus and converts card numberings with the rules, and knows nothing
# of the bots, the server, the match engine or the screens.
set(TL_ALLOWED_protocol "core;rules")

function(tl_layer_of path out)
    foreach(entry IN LISTS TL_LAYERS)
        string(FIND "${entry}" "|" bar)
        string(SUBSTRING "${entry}" 0 ${bar} name)
        math(EXPR start "${bar} + 1")
        string(SUBSTRING "${entry}" ${start} -1 pattern)
        if("${path}" MATCHES "${pattern}")
            set(${out} "${name}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

function(tl_allowed_for layer out)
    if(DEFINED TL_ALLOWED_${layer})
        set(${out} "${TL_ALLOWED_${layer}}" PARENT_SCOPE)
        return()
    endif()
    set(lower "")
    foreach(entry IN LISTS TL_LAYERS)
        string(FIND "${entry}" "|" bar)
        string(SUBSTRING "${entry}" 0 ${bar} name)
        if(name STREQUAL layer)
            break()
        endif()
        list(APPEND lower ${name})
    endforeach()
    set(${out} "${lower}" PARENT_SCOPE)
endfunction()

# Checks the given files (paths relative to root); sets out to the list of violations, one text
# each.
function(tl_check_files root files out)
    set(violations "")
    foreach(file IN LISTS files)
        tl_layer_of("${file}" layer)
        if(layer STREQUAL "")
            list(APPEND violations "${file}: belongs to no layer (add its folder to the table)")
            continue()
        endif()
        if(layer IN_LIST TL_UNCHECKED)
            continue()
        endif()
        tl_allowed_for(${layer} allowed)
        file(STRINGS "${root}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included
                                 "${line}")
            tl_layer_of("${included}" target)
            if(target STREQUAL "")
                list(APPEND violations
                     "${file}: includes \"${included}\", which is not folder-qualified")
            elseif(NOT target STREQUAL layer AND NOT target IN_LIST allowed)
                string(REPLACE ";" ", " allowedText "${allowed}")
                if(allowedText STREQUAL "")
                    set(allowedText "itself")
                endif()
                list(APPEND violations
                     "${file}: includes \"${included}\" (${target}), but ${layer} may include only ${allowedText}")
            endif()
        endforeach()
    endforeach()
    set(${out} "${violations}" PARENT_SCOPE)
endfunction()

if(SELF_TEST)
    # Each case: "name|file|included header|ok or the layer named in the complaint".
    set(cases
        "rules on ai|rules/a.h|ai/tien_len_ai_bot.h|ai"
        "rules on core|rules/a.h|core/game_utils.h|core"
        "rules on the random engine|rules/a.cpp|engine/base/random.h|ok"
        "rules on the store|rules/a.cpp|engine/base/kv_store.h|engine_io"
        "rules on rules|rules/a.cpp|rules/svr_card.h|ok"
        "ai on the remote configuration|ai/a.cpp|core/host/remote_config.h|ok"
        "ai on the scene graph|ai/a.cpp|engine/node.h|engine"
        "ai on the files|ai/a.cpp|engine/base/file_utils.h|engine_io"
        "the base on the files|engine/base/random.cpp|engine/base/file_utils.h|engine_io"
        "the store on the clock|engine/base/kv_store.cpp|engine/base/clock.h|ok"
        "a new base file is I/O|engine/base/new_thing.cpp|engine/base/kv_store.h|ok"
        "jni on the kernel|engine/jni/x.cpp|engine/node.h|engine"
        "the kernel on jni|engine/node.cpp|engine/jni/jni_helper.h|ok"
        "engine media on the files|engine/media/image.cpp|engine/base/file_utils.h|ok"
        "engine widgets on core|engine/ui/button.cpp|core/game_utils.h|core"
        "the kernel on the renderer|engine/director.cpp|engine/render/renderer.h|engine_render"
        "the widgets on the window|engine/ui/button.cpp|engine/render/desktop_window.h|engine_render"
        "the renderer on the widgets|engine/render/renderer.cpp|engine/ui/layout.h|ok"
        "the renderer on core|engine/render/renderer.cpp|core/game_utils.h|core"
        "ai on the renderer|ai/x.cpp|engine/render/renderer.h|engine_render"
        "app on the window|app/demo.cpp|engine/render/desktop_window.h|ok"
        "a new engine folder|engine/physics/x.cpp|engine/node.h|belongs to no layer"
        "core on the kernel|core/x.cpp|engine/scheduler.h|ok"
        "core on rules|core/x.cpp|rules/svr_card.h|rules"
        "server on ai|server/x.cpp|ai/tien_len_ai_bot.h|ok"
        "server on match|server/x.cpp|match/y.h|match"
        "server on the catalogue|server/x.cpp|protocol/y.h|ok"
        "the catalogue on the rules|protocol/x.cpp|rules/card_index_converter.h|ok"
        "the catalogue on core|protocol/x.cpp|core/message_handler.h|ok"
        "the catalogue on ai|protocol/x.cpp|ai/tien_len_ai_bot.h|ai"
        "the catalogue on the server|protocol/x.cpp|server/y.h|server"
        "core on the catalogue|core/x.cpp|protocol/y.h|protocol"
        "rules on the catalogue|rules/x.cpp|protocol/y.h|protocol"
        "match on server|match/x.cpp|server/svr_helper.h|ok"
        "match on client|match/x.cpp|client/y.h|client"
        "client on match|client/x.cpp|match/y.h|ok"
        "lobby on gameplay|lobby/x.cpp|gameplay/y.h|gameplay"
        "gameplay on lobby|gameplay/x.cpp|lobby/y.h|ok"
        "app on gameplay|app/main.cpp|gameplay/y.h|ok"
        "core on app|core/x.cpp|app/y.h|app"
        "tests on anything|tests/rules/x_test.cpp|app/y.h|ok"
        "bench on tests|bench/x.cpp|tests/ai/support/ai_deal.h|ok"
        "core on tests|core/x.cpp|tests/support/temp_folder.h|tests"
        "fuzz on anything|fuzz/x_fuzz.cpp|match/support/match_world.h|ok"
        "server on fuzz|server/x.cpp|fuzz/fuzz_support.h|fuzz"
        "an include that names no folder|ai/x.cpp|support.h|not folder-qualified"
        "a folder of no layer|tools/x.cpp|rules/svr_card.h|belongs to no layer")
    if(NOT WORK_DIR)
        message(FATAL_ERROR "SELF_TEST needs WORK_DIR")
    endif()
    set(wrong "")
    foreach(case IN LISTS cases)
        string(REPLACE "|" ";" parts "${case}")
        list(GET parts 0 name)
        list(GET parts 1 file)
        list(GET parts 2 included)
        list(GET parts 3 expected)
        set(root "${WORK_DIR}/tree")
        file(REMOVE_RECURSE "${root}")
        file(WRITE "${root}/${file}"
             "#pragma once\n\n#include <vector>\n\n  #  include \"${included}\"  // the one include\n")
        tl_check_files("${root}" "${file}" violations)
        if(expected STREQUAL "ok")
            if(violations)
                list(APPEND wrong "${name}: expected no complaint, got: ${violations}")
            endif()
        elseif(NOT violations MATCHES "${expected}")
            list(APPEND wrong "${name}: expected a complaint naming ${expected}, got: ${violations}")
        endif()
    endforeach()
    file(REMOVE_RECURSE "${WORK_DIR}/tree")
    tl_fail_on("${wrong}" "small tree(s) judged wrongly by the include check")
    list(LENGTH cases count)
    message(STATUS "include check: ${count} small trees judged as expected")
    return()
endif()

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P layering.cmake")
endif()
tl_source_files("${SOURCE_DIR}" files)
tl_check_files("${SOURCE_DIR}" "${files}" violations)
list(LENGTH files count)
tl_fail_on("${violations}" "include(s) break the layers")
message(STATUS "include check: ${count} files, every include within its layers")
