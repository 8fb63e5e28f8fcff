<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>MdiHost</name>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>The datalog viewer is not built into this program yet:
%1</source>
        <translation>Przeglądarka rejestru danych nie jest jeszcze wbudowana w ten program:
%1</translation>
    </message>
    <message>
        <source>Device Discovery</source>
        <translation>Wyszukiwanie urządzeń</translation>
    </message>
    <message>
        <source>Device discovery is not built into this program yet.</source>
        <translation>Wyszukiwanie urządzeń nie jest jeszcze wbudowane w ten program.</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>ULKVazu5 1.4.11</source>
        <translation>ULKVazu5 1.4.11</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Plik</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Język</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Plik</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Otwórz</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Zakończ</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Język</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Angielski</translation>
    </message>
    <message>
        <source>&amp;Polish</source>
        <translation>&amp;Polski</translation>
    </message>
    <message>
        <source>&amp;Russian</source>
        <translation>&amp;Rosyjski</translation>
    </message>
    <message>
        <source>ULK datalog (*.ulk)</source>
        <translation>Rejestr danych ULK (*.ulk)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Unable to create registry key Software\Embarcadero\Locales</source>
        <translation>Nie można utworzyć klucza rejestru Software\Embarcadero\Locales</translation>
    </message>
    <message>
        <source>Unable to start %1%2 again.
The new language applies at the next start.</source>
        <translation>Nie można ponownie uruchomić %1%2.
Nowy język zostanie użyty przy następnym uruchomieniu.</translation>
    </message>
</context>
</TS>
