# Makes the ZIP package with cpack in a folder of its own and checks that it
# holds the program and the sample settings, byte for byte, and nothing of
# the build's tests or tools. Where makensis is found, the installer's
# script must build too (on Linux it wraps the Linux program: only the
# script's own commands are checked).
# -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DSAIDA=<folder>
#  -DPROGRAMA=<executable's file name> -DEXEMPLO=<the sample arquivo.ini in the sources>
#  [-DMAKENSIS=<makensis>]

file(REMOVE_RECURSE "${SAIDA}")
file(MAKE_DIRECTORY "${SAIDA}")
execute_process(COMMAND "${CPACK}" -G ZIP --config "${CONFIG}" -B "${SAIDA}"
                RESULT_VARIABLE resultado OUTPUT_VARIABLE saida ERROR_VARIABLE erros)
if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "cpack -G ZIP failed (${resultado}):\n${saida}\n${erros}")
endif()

file(GLOB zips "${SAIDA}/*.zip")
list(LENGTH zips quantos)
if(NOT quantos EQUAL 1)
    message(FATAL_ERROR "expected one ZIP in ${SAIDA}, found: ${zips}")
endif()

set(aberto "${SAIDA}/aberto")
file(MAKE_DIRECTORY "${aberto}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${zips}" WORKING_DIRECTORY "${aberto}"
                RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "could not unpack ${zips}")
endif()
file(GLOB_RECURSE arquivos RELATIVE "${aberto}" "${aberto}/*")
# One top folder, named after the package.
list(TRANSFORM arquivos REPLACE "^[^/]+/" "")
list(SORT arquivos)
set(esperados "${PROGRAMA};arquivo.ini.exemplo")
list(SORT esperados)
if(NOT arquivos STREQUAL esperados)
    message(FATAL_ERROR "the ZIP holds [${arquivos}], expected [${esperados}]")
endif()

file(GLOB_RECURSE exemplo "${aberto}/*/arquivo.ini.exemplo")
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${exemplo}" "${EXEMPLO}" RESULT_VARIABLE diferente)
if(diferente)
    message(FATAL_ERROR "the packaged sample differs from ${EXEMPLO}")
endif()
message(STATUS "${zips}: ${arquivos}")

if(MAKENSIS)
    execute_process(COMMAND "${CPACK}" -G NSIS --config "${CONFIG}" -B "${SAIDA}/nsis"
                    RESULT_VARIABLE resultado OUTPUT_VARIABLE saida ERROR_VARIABLE erros)
    file(GLOB instalador "${SAIDA}/nsis/*.exe")
    if(NOT resultado EQUAL 0 OR NOT instalador)
        message(FATAL_ERROR "cpack -G NSIS failed (${resultado}):\n${saida}\n${erros}")
    endif()
    message(STATUS "${instalador}")
endif()
