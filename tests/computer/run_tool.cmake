# Runs a command-line tool and checks its exit code and, when asked, its
# output. Arguments and expected lines are separated by "^" so that they pass
# through add_test untouched:
#   -DTOOL=<path> -DARGS=<a^b^...> -DEXPECT_EXIT=<n>
#   [-DEXPECT_OUTPUT=<line^line^...>]  the exact standard output
#   [-DEXPECT_ONE_ERROR_LINE=ON]       exactly one line on standard error
string(REPLACE "^" ";" arguments "${ARGS}")
execute_process(COMMAND "${TOOL}" ${arguments}
                RESULT_VARIABLE exitCode OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT exitCode STREQUAL "${EXPECT_EXIT}")
    message(FATAL_ERROR "exit code ${exitCode}, expected ${EXPECT_EXIT}\n${output}${errors}")
endif()
if(DEFINED EXPECT_OUTPUT)
    string(REPLACE "^" "\n" expected "${EXPECT_OUTPUT}\n")
    if(NOT output STREQUAL expected)
        message(FATAL_ERROR "output:\n${output}expected:\n${expected}")
    endif()
endif()
if(EXPECT_ONE_ERROR_LINE)
    string(REGEX MATCHALL "\n" newlines "${errors}")
    list(LENGTH newlines lines)
    if(NOT lines EQUAL 1 OR NOT errors MATCHES "^morvane-sim: ")
        message(FATAL_ERROR "expected one error line, got:\n${errors}")
    endif()
endif()
