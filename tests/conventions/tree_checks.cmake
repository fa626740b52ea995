# Shared by the tree-wide checks.

# The C++ files of a tree, relative to it, for the tree-wide checks: those git knows of (tracked,
# or new and not ignored) in a git checkout, else every file below the tree outside the build
# folders.
function(tl_source_files root out)
    set(files "")
    find_program(TL_GIT git)
    if(TL_GIT)
        execute_process(COMMAND "${TL_GIT}" -C "${root}" ls-files --cached --others
                                --exclude-standard -- "*.h" "*.hpp" "*.cpp" "*.cc"
                        RESULT_VARIABLE status OUTPUT_VARIABLE listed ERROR_QUIET)
    endif()
    if(TL_GIT AND status EQUAL 0)
        string(REPLACE "\n" ";" listed "${listed}")
        foreach(file IN LISTS listed)
            if(NOT file STREQUAL "" AND EXISTS "${root}/${file}")
                list(APPEND files "${file}")
            endif()
        endforeach()
    else()
        file(GLOB_RECURSE found RELATIVE "${root}" "${root}/*.h" "${root}/*.hpp" "${root}/*.cpp"
             "${root}/*.cc")
        foreach(file IN LISTS found)
            if(NOT file MATCHES "^(build[^/]*|out)/")
                list(APPEND files "${file}")
            endif()
        endforeach()
    endif()
    list(REMOVE_DUPLICATES files)
    set(${out} "${files}" PARENT_SCOPE)
endfunction()

# Fails the check with a title and the listed items, one a line, when there are any.
function(tl_fail_on items title)
    if(items)
        list(LENGTH items count)
        string(REPLACE ";" "\n  " text "${items}")
        message(FATAL_ERROR "${count} ${title}:\n  ${text}")
    endif()
endfunction()
