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
    <name>TBattDbgTab</name>
    <message>
        <source>Real cap</source>
        <translation>Poj. rzecz.</translation>
    </message>
    <message>
        <source>Cap</source>
        <translation>Poj.</translation>
    </message>
    <message>
        <source>Aver curr</source>
        <translation>Prąd śr.</translation>
    </message>
    <message>
        <source>Curr</source>
        <translation>Prąd</translation>
    </message>
    <message>
        <source>Volt</source>
        <translation>Napięcie</translation>
    </message>
    <message>
        <source>WorkTime</source>
        <translation>Czas pracy</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Czas</translation>
    </message>
    <message>
        <source>Sec</source>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>Ch state</source>
        <translation>Stan ład.</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Flagi</translation>
    </message>
    <message>
        <source>WTime</source>
        <translation>Cz. pracy</translation>
    </message>
    <message>
        <source>Charge Termination Flag. Set to 1 when ( VOLT &gt; VCHG ) AND ( 0 &lt; IAVG &lt; IMIN ) continuously for a period between two IAVG register updates ( 28s to 56s ). Cleared to 0 when RARC &lt; 90%</source>
        <translation>Flaga zakończenia ładowania. Ustawiana na 1, gdy ( VOLT &gt; VCHG ) ORAZ ( 0 &lt; IAVG &lt; IMIN ) nieprzerwanie przez okres między dwiema aktualizacjami rejestru IAVG ( od 28 s do 56 s ). Zerowana, gdy RARC &lt; 90%</translation>
    </message>
    <message>
        <source>Active Empty Flag. Set to 1 when VOLT &lt; VAE. Cleared to 0 when RARC &gt; 5%</source>
        <translation>Flaga rozładowania pod obciążeniem. Ustawiana na 1, gdy VOLT &lt; VAE. Zerowana, gdy RARC &gt; 5%</translation>
    </message>
    <message>
        <source>Standby Empty Flag. Set to 1 when RSRC &lt; 10%. Cleared to 0 when RSRC &gt; 15%</source>
        <translation>Flaga rozładowania w stanie czuwania. Ustawiana na 1, gdy RSRC &lt; 10%. Zerowana, gdy RSRC &gt; 15%</translation>
    </message>
    <message>
        <source>Learn Flag – When set to 1, a charge cycle can be used to learn battery capacity.</source>
        <translation>Flaga uczenia – gdy jest ustawiona na 1, cykl ładowania może posłużyć do wyznaczenia pojemności akumulatora.</translation>
    </message>
    <message>
        <source>Under-Voltage Flag</source>
        <translation>Flaga zbyt niskiego napięcia</translation>
    </message>
    <message>
        <source>Power-On Reset Flag</source>
        <translation>Flaga resetu po włączeniu zasilania</translation>
    </message>
    <message>
        <source>Batt Empty</source>
        <translation>Akumulator rozładowany</translation>
    </message>
    <message>
        <source>Batt Low</source>
        <translation>Niski poziom akumulatora</translation>
    </message>
    <message>
        <source>Discharge</source>
        <translation>Rozładowanie</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>Ładowanie</translation>
    </message>
    <message>
        <source>Charge done</source>
        <translation>Naładowany</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>Nieokreślony</translation>
    </message>
</context>
<context>
    <name>TChartForm</name>
    <message>
        <source>Chart</source>
        <translation>Wykres</translation>
    </message>
    <message>
        <source>&amp;Time</source>
        <translation>&amp;Czas</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>&amp;Data</translation>
    </message>
    <message>
        <source>D&amp;ate &amp;&amp; Time</source>
        <translation>Dat&amp;a &amp;&amp; czas</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Eksport</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Czas</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;.</source>
        <translation>Nie można zapisać pliku „%1”.</translation>
    </message>
</context>
<context>
    <name>TDeviceForm</name>
    <message>
        <source>Device №: </source>
        <translation>Urządzenie nr: </translation>
    </message>
    <message>
        <source>Device removed</source>
        <translation>Urządzenie odłączone</translation>
    </message>
    <message>
        <source>Set system flags:</source>
        <translation>Zapis flag systemowych:</translation>
    </message>
    <message>
        <source>Set num:</source>
        <translation>Zapis numeru:</translation>
    </message>
    <message>
        <source>Set gas settings:</source>
        <translation>Zapis ustawień gazów:</translation>
    </message>
    <message>
        <source>Set coefficients CO:</source>
        <translation>Zapis współczynników CO:</translation>
    </message>
    <message>
        <source>Set coefficients O2:</source>
        <translation>Zapis współczynników O2:</translation>
    </message>
    <message>
        <source>Set time:</source>
        <translation>Ustawienie czasu:</translation>
    </message>
    <message>
        <source>Datalog erase:</source>
        <translation>Kasowanie rejestru danych:</translation>
    </message>
    <message>
        <source>Set manuf. date:</source>
        <translation>Zapis daty produkcji:</translation>
    </message>
    <message>
        <source>Set language:</source>
        <translation>Zapis języka:</translation>
    </message>
    <message>
        <source>Set period:</source>
        <translation>Zapis interwału rejestracji:</translation>
    </message>
    <message>
        <source>Set coefficients H2S:</source>
        <translation>Zapis współczynników H2S:</translation>
    </message>
    <message>
        <source> Error!</source>
        <translation> Błąd!</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Wł.</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Wył.</translation>
    </message>
    <message>
        <source>Get settings</source>
        <translation>Odczytaj ustawienia</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Zapisz szablon</translation>
    </message>
    <message>
        <source>Save all settings as preset</source>
        <translation>Zapisz wszystkie ustawienia jako szablon</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Ustaw</translation>
    </message>
    <message>
        <source>Set gas settings</source>
        <translation>Zapisz ustawienia gazów</translation>
    </message>
    <message>
        <source>Set log interval</source>
        <translation>Ustaw interwał rejestracji</translation>
    </message>
    <message>
        <source>Set language</source>
        <translation>Ustaw język</translation>
    </message>
    <message>
        <source>Set device number</source>
        <translation>Ustaw numer urządzenia</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Ustaw czas</translation>
    </message>
    <message>
        <source>Set system flags</source>
        <translation>Ustaw flagi systemowe</translation>
    </message>
    <message>
        <source>Set production date</source>
        <translation>Ustaw datę produkcji</translation>
    </message>
    <message>
        <source>S&amp;et O2</source>
        <translation>Zapisz &amp;O2</translation>
    </message>
    <message>
        <source>Set O2 coefficients</source>
        <translation>Zapisz współczynniki O2</translation>
    </message>
    <message>
        <source>&amp;Set CO</source>
        <translation>Zapisz &amp;CO</translation>
    </message>
    <message>
        <source>Set CO coefficients</source>
        <translation>Zapisz współczynniki CO</translation>
    </message>
    <message>
        <source>Se&amp;t H2S</source>
        <translation>Zapisz &amp;H2S</translation>
    </message>
    <message>
        <source>Set H2S coefficients</source>
        <translation>Zapisz współczynniki H2S</translation>
    </message>
    <message>
        <source>Set C&amp;HEM3</source>
        <translation>Zapisz CH&amp;EM3</translation>
    </message>
    <message>
        <source>Set CHEM3 coefficients</source>
        <translation>Zapisz współczynniki CHEM3</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Datalog</source>
        <translation>Rejestr danych</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Czujniki</translation>
    </message>
    <message>
        <source>Metrology</source>
        <translation>Metrologia</translation>
    </message>
    <message>
        <source>Debug sensors</source>
        <translation>Diagnostyka czujników</translation>
    </message>
    <message>
        <source>Debug batt</source>
        <translation>Diagnostyka akum.</translation>
    </message>
    <message>
        <source>Manufacturing</source>
        <translation>Produkcja</translation>
    </message>
    <message>
        <source>Gas settings</source>
        <translation>Ustawienia gazów</translation>
    </message>
    <message>
        <source>Alarm1 Thresold</source>
        <translation>Próg alarmowy 1</translation>
    </message>
    <message>
        <source>Alarm2 Thresold</source>
        <translation>Próg alarmowy 2</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Gaz</translation>
    </message>
    <message>
        <source>Dimension</source>
        <translation>Jednostka</translation>
    </message>
    <message>
        <source>Zero Level, ppm</source>
        <translation>Poziom zera, ppm</translation>
    </message>
    <message>
        <source>Analog channels amp</source>
        <translation>Wzmocnienie kanałów analog.</translation>
    </message>
    <message>
        <source>Zero Level Filter,ppm</source>
        <translation>Filtr zera, ppm</translation>
    </message>
    <message>
        <source>Max Thresold, ppm</source>
        <translation>Próg maks., ppm</translation>
    </message>
    <message>
        <source>Bias:</source>
        <translation>Polar.:</translation>
    </message>
    <message>
        <source>Bias Negative</source>
        <translation>Ujemna</translation>
    </message>
    <message>
        <source>CH4</source>
        <translation>CH4</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Dodat.</translation>
    </message>
    <message>
        <source>CO</source>
        <translation>CO</translation>
    </message>
    <message>
        <source>O2</source>
        <translation>O2</translation>
    </message>
    <message>
        <source>H2S</source>
        <translation>H2S</translation>
    </message>
    <message>
        <source>Display Model 2</source>
        <translation>Wyświetlacz model 2</translation>
    </message>
    <message>
        <source>CO-H2S Sensor Installed</source>
        <translation>Zainstalowany czujnik CO-H2S</translation>
    </message>
    <message>
        <source>Sensor Auto Zero</source>
        <translation>Automatyczne zerowanie czujników</translation>
    </message>
    <message>
        <source>Startup Delay:</source>
        <translation>Opóźnienie startu:</translation>
    </message>
    <message>
        <source>Log interval, sec.:</source>
        <translation>Interwał rejestracji, s:</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polski</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Angielski</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Rosyjski</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Język:</translation>
    </message>
    <message>
        <source>№ device:</source>
        <translation>Nr urządzenia:</translation>
    </message>
    <message>
        <source>Date/Time:</source>
        <translation>Data/czas:</translation>
    </message>
    <message>
        <source> Device info</source>
        <translation> Informacje o urządzeniu</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source> FW version:</source>
        <translation> Wersja oprogramowania:</translation>
    </message>
    <message>
        <source>Product. year:</source>
        <translation>Rok produkcji:</translation>
    </message>
    <message>
        <source>Current password:</source>
        <translation>Aktualne hasło:</translation>
    </message>
    <message>
        <source> Coef. O2</source>
        <translation> Współczynniki O2</translation>
    </message>
    <message>
        <source>Set default O2 Press. Coef.</source>
        <translation>Domyślne wsp. ciśnienia O2</translation>
    </message>
    <message>
        <source> Coef. CO</source>
        <translation> Współczynniki CO</translation>
    </message>
    <message>
        <source> Coef. H2S</source>
        <translation> Współczynniki H2S</translation>
    </message>
    <message>
        <source> Coef. CHEM3</source>
        <translation> Współczynniki CHEM3</translation>
    </message>
    <message>
        <source> Flags </source>
        <translation> Flagi </translation>
    </message>
    <message>
        <source>Beep off</source>
        <translation>Sygnał dźwiękowy wył.</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debugowanie</translation>
    </message>
    <message>
        <source>Production date</source>
        <translation>Data produkcji</translation>
    </message>
    <message>
        <source>Current: </source>
        <translation>Bieżąca: </translation>
    </message>
    <message>
        <source>Alarm2 threshold cannot be below Alarm1</source>
        <translation>Próg alarmowy 2 nie może być niższy niż próg alarmowy 1</translation>
    </message>
    <message>
        <source>Select a language first.</source>
        <translation>Najpierw wybierz język.</translation>
    </message>
    <message>
        <source>Conversion error!</source>
        <translation>Błąd konwersji!</translation>
    </message>
    <message>
        <source>Current verison of UlkTool support only devices with firware version from 2.26!</source>
        <translation>Ta wersja programu UlkTool obsługuje tylko urządzenia z oprogramowaniem w wersji 2.26 lub nowszej!</translation>
    </message>
    <message>
        <source>The request could not be sent.</source>
        <translation>Nie można wysłać żądania.</translation>
    </message>
    <message>
        <source>%1 could not be sent.</source>
        <translation>%1 nie można wysłać.</translation>
    </message>
</context>
<context>
    <name>TDiagnostics</name>
    <message>
        <source>&amp;Clear</source>
        <translation>Wy&amp;czyść</translation>
    </message>
    <message>
        <source>Clear chart</source>
        <translation>Wyczyść wykres</translation>
    </message>
    <message>
        <source>&amp;Get</source>
        <translation>&amp;Odczytaj</translation>
    </message>
    <message>
        <source>Get values</source>
        <translation>Odczytaj wartości</translation>
    </message>
    <message>
        <source>&amp;Poll</source>
        <translation>Od&amp;pytuj</translation>
    </message>
    <message>
        <source>Poll sensors</source>
        <translation>Odpytuj czujniki cyklicznie</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Zatrzymaj</translation>
    </message>
    <message>
        <source>Stop polling</source>
        <translation>Zatrzymaj odpytywanie</translation>
    </message>
</context>
<context>
    <name>TFindForm</name>
    <message>
        <source>Charge fail</source>
        <translation>Błąd ładowania</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>Ładowanie</translation>
    </message>
    <message>
        <source>The cradle %1 cannot be opened (%2). Install the udev rules file %3 and plug the cradle in again.</source>
        <translation>Nie można otworzyć stacji dokującej %1 (%2). Zainstaluj plik reguł udev %3 i podłącz stację ponownie.</translation>
    </message>
    <message>
        <source>Device Discovery</source>
        <translation>Wyszukiwanie urządzeń</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Odśwież</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Odśwież</translation>
    </message>
    <message>
        <source>&amp;Manufacturing</source>
        <translation>&amp;Produkcja</translation>
    </message>
    <message>
        <source>Manufacturing</source>
        <translation>Produkcja</translation>
    </message>
    <message>
        <source>Device number</source>
        <translation>Numer urządzenia</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stan</translation>
    </message>
    <message>
        <source>No cradle attached. Connect a cradle to a USB port: it appears here.</source>
        <translation>Brak podłączonej stacji dokującej. Podłącz stację do portu USB – pojawi się tutaj.</translation>
    </message>
</context>
<context>
    <name>TLogCsvWriter</name>
    <message>
        <source>The CSV file &quot;%1&quot; is the datalog it is made from; choose another name.</source>
        <translation>Plik CSV „%1” jest rejestrem danych, z którego powstaje; wybierz inną nazwę.</translation>
    </message>
</context>
<context>
    <name>TLogLoader</name>
    <message>
        <source>Error opening file!</source>
        <translation>Błąd otwarcia pliku!</translation>
    </message>
    <message>
        <source>The file is too large!</source>
        <translation>Plik jest za duży!</translation>
    </message>
    <message>
        <source>The file is empty: it holds no datalog!</source>
        <translation>Plik jest pusty: nie zawiera rejestru danych!</translation>
    </message>
</context>
<context>
    <name>TLogRecordDecoder</name>
    <message>
        <source>Press kPa</source>
        <translation>Ciśn. kPa</translation>
    </message>
    <message>
        <source>Temp C</source>
        <translation>Temp. °C</translation>
    </message>
    <message>
        <source>State CH4</source>
        <translation>Stan CH4</translation>
    </message>
    <message>
        <source>State CO2</source>
        <translation>Stan CO2</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Czas pracy</translation>
    </message>
    <message>
        <source>Cap</source>
        <translation>Poj.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Czas</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Zdarzenia</translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation>Pomiar</translation>
    </message>
    <message>
        <source>Battery empty</source>
        <translation>Akumulator rozładowany</translation>
    </message>
    <message>
        <source>Change settings</source>
        <translation>Zmiana ustawień</translation>
    </message>
    <message>
        <source>Flashlight ON</source>
        <translation>Latarka wł.</translation>
    </message>
    <message>
        <source>Flashlight OFF</source>
        <translation>Latarka wył.</translation>
    </message>
    <message>
        <source>Setting the time</source>
        <translation>Ustawienie czasu</translation>
    </message>
    <message>
        <source>Charge start</source>
        <translation>Początek ładowania</translation>
    </message>
    <message>
        <source>Charge done</source>
        <translation>Koniec ładowania</translation>
    </message>
    <message>
        <source>Charge break</source>
        <translation>Przerwanie ładowania</translation>
    </message>
    <message>
        <source>Switching on</source>
        <translation>Włączenie</translation>
    </message>
    <message>
        <source>Switching off</source>
        <translation>Wyłączenie</translation>
    </message>
    <message>
        <source>Unlocking device</source>
        <translation>Odblokowanie urządzenia</translation>
    </message>
    <message>
        <source>Invalid password</source>
        <translation>Błędne hasło</translation>
    </message>
    <message>
        <source>Changing the password</source>
        <translation>Zmiana hasła</translation>
    </message>
    <message>
        <source>Setting menu</source>
        <translation>Menu ustawień</translation>
    </message>
    <message>
        <source>Connecting to a PC</source>
        <translation>Połączenie z PC</translation>
    </message>
    <message>
        <source>Calibration CH4</source>
        <translation>Kalibracja CH4</translation>
    </message>
    <message>
        <source>Calibration CO2</source>
        <translation>Kalibracja CO2</translation>
    </message>
    <message>
        <source>Calibration CO</source>
        <translation>Kalibracja CO</translation>
    </message>
    <message>
        <source>Calibration O2</source>
        <translation>Kalibracja O2</translation>
    </message>
    <message>
        <source>Change range</source>
        <translation>Zmiana zakresu</translation>
    </message>
    <message>
        <source>Change alarm CH4</source>
        <translation>Zmiana progu alarmowego CH4</translation>
    </message>
    <message>
        <source>Change alarm CO2</source>
        <translation>Zmiana progu alarmowego CO2</translation>
    </message>
    <message>
        <source>Change alarm CO</source>
        <translation>Zmiana progu alarmowego CO</translation>
    </message>
    <message>
        <source>Change alarm O2</source>
        <translation>Zmiana progu alarmowego O2</translation>
    </message>
    <message>
        <source>Change alarm H2S</source>
        <translation>Zmiana progu alarmowego H2S</translation>
    </message>
    <message>
        <source>Calibration H2S</source>
        <translation>Kalibracja H2S</translation>
    </message>
    <message>
        <source>Sensors Zero Changed</source>
        <translation>Zmiana zera czujników</translation>
    </message>
    <message>
        <source>Self-test </source>
        <translation>Autotest </translation>
    </message>
    <message>
        <source>Sharp change </source>
        <translation>Gwałtowna zmiana </translation>
    </message>
    <message>
        <source>Levels below </source>
        <translation>Poniżej poziomu </translation>
    </message>
    <message>
        <source>Non-static mode </source>
        <translation>Tryb niestatyczny </translation>
    </message>
    <message>
        <source>Dynamic mode </source>
        <translation>Tryb dynamiczny </translation>
    </message>
    <message>
        <source>The sharp drop </source>
        <translation>Gwałtowny spadek </translation>
    </message>
    <message>
        <source>Exceeding the boundaries </source>
        <translation>Przekroczenie zakresu </translation>
    </message>
    <message>
        <source>Failure </source>
        <translation>Awaria </translation>
    </message>
    <message>
        <source>Change gas settings from PC</source>
        <translation>Zmiana ustawień gazów z PC</translation>
    </message>
    <message>
        <source>Set range to LOW</source>
        <translation>Ustawiono zakres NISKI</translation>
    </message>
    <message>
        <source>Set range to HIGH</source>
        <translation>Ustawiono zakres WYSOKI</translation>
    </message>
    <message>
        <source>Entered: </source>
        <translation>Wprowadzono: </translation>
    </message>
    <message>
        <source> Cap: </source>
        <translation> Poj.: </translation>
    </message>
    <message>
        <source>   Volt: </source>
        <translation>   Napięcie: </translation>
    </message>
    <message>
        <source>   Time: </source>
        <translation>   Czas: </translation>
    </message>
    <message>
        <source>Meas: </source>
        <translation>Pomiar: </translation>
    </message>
    <message>
        <source>  Point: </source>
        <translation>  Punkt: </translation>
    </message>
    <message>
        <source>  Error!</source>
        <translation>  Błąd!</translation>
    </message>
    <message>
        <source>Old: </source>
        <translation>Było: </translation>
    </message>
    <message>
        <source>    New: </source>
        <translation>    Jest: </translation>
    </message>
    <message>
        <source>Warning alarm </source>
        <translation>Próg ostrzegawczy </translation>
    </message>
    <message>
        <source>Danger alarm </source>
        <translation>Próg niebezpieczny </translation>
    </message>
</context>
<context>
    <name>TLogTab</name>
    <message>
        <source>&amp;Download</source>
        <translation>&amp;Pobierz</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Pobierz rejestr danych</translation>
    </message>
    <message>
        <source>&amp;Erase</source>
        <translation>&amp;Wyczyść</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Wyczyść rejestr danych</translation>
    </message>
    <message>
        <source> Download: </source>
        <translation> Pobieranie: </translation>
    </message>
    <message>
        <source>Total blocks:</source>
        <translation>Liczba bloków:</translation>
    </message>
    <message>
        <source>Block:</source>
        <translation>Blok:</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Początek:</translation>
    </message>
    <message>
        <source>Elapsed:</source>
        <translation>Upłynęło:</translation>
    </message>
    <message>
        <source>Remaining:</source>
        <translation>Pozostało:</translation>
    </message>
    <message>
        <source>End:</source>
        <translation>Koniec:</translation>
    </message>
    <message>
        <source>A download is already running.</source>
        <translation>Pobieranie już trwa.</translation>
    </message>
    <message>
        <source>The device is not connected.</source>
        <translation>Urządzenie nie jest podłączone.</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation>Nie można utworzyć folderu „%1”.</translation>
    </message>
    <message>
        <source>The download request could not be sent.</source>
        <translation>Nie można wysłać żądania pobrania.</translation>
    </message>
    <message>
        <source>A download is running; erase it when it has finished.</source>
        <translation>Trwa pobieranie; wyczyść rejestr po jego zakończeniu.</translation>
    </message>
    <message>
        <source>Clear FLASH with datalog?</source>
        <translation>Wyczyścić pamięć FLASH z rejestrem danych?</translation>
    </message>
    <message>
        <source>No block arrived, so no file was kept.</source>
        <translation>Nie nadszedł żaden blok, więc nie zachowano żadnego pliku.</translation>
    </message>
    <message>
        <source>%1 of %2 blocks arrived and are kept in &quot;%3&quot;.</source>
        <translation>Odebrano %1 z %2 bloków; zachowano je w „%3”.</translation>
    </message>
    <message>
        <source>The download stopped: no block arrived for %1 seconds.</source>
        <translation>Pobieranie przerwane: przez %1 s nie nadszedł żaden blok.</translation>
    </message>
    <message>
        <source>The download stopped: the cradle was disconnected.</source>
        <translation>Pobieranie przerwane: stacja dokująca została odłączona.</translation>
    </message>
    <message>
        <source>The download stopped. %1. %2 of %3 blocks arrived; nothing was kept.</source>
        <translation>Pobieranie przerwane. %1. Odebrano %2 z %3 bloków; niczego nie zachowano.</translation>
    </message>
</context>
<context>
    <name>TLogUserForm</name>
    <message>
        <source>Show CH4</source>
        <translation>Pokaż CH4</translation>
    </message>
    <message>
        <source>Show CO2</source>
        <translation>Pokaż CO2</translation>
    </message>
    <message>
        <source>Show CO</source>
        <translation>Pokaż CO</translation>
    </message>
    <message>
        <source>Show O2</source>
        <translation>Pokaż O2</translation>
    </message>
    <message>
        <source>Show H2S</source>
        <translation>Pokaż H2S</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Rejestr</translation>
    </message>
    <message>
        <source>F&amp;ilter</source>
        <translation>&amp;Filtruj</translation>
    </message>
    <message>
        <source>Apply filter</source>
        <translation>Zastosuj filtr</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>Wy&amp;czyść</translation>
    </message>
    <message>
        <source>Clear markers</source>
        <translation>Usuń znaczniki</translation>
    </message>
    <message>
        <source>&amp;Selected</source>
        <translation>&amp;Zaznaczone</translation>
    </message>
    <message>
        <source>Mark selected</source>
        <translation>Oznacz zaznaczone</translation>
    </message>
    <message>
        <source>&amp;First</source>
        <translation>&amp;Pierwszy</translation>
    </message>
    <message>
        <source>Mark first</source>
        <translation>Oznacz pierwszy</translation>
    </message>
    <message>
        <source>&amp;Last</source>
        <translation>&amp;Ostatni</translation>
    </message>
    <message>
        <source>Mark last</source>
        <translation>Oznacz ostatni</translation>
    </message>
    <message>
        <source>C&amp;hart</source>
        <translation>&amp;Wykres</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Wykres</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Eksport</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Eksport</translation>
    </message>
    <message>
        <source> Filter: </source>
        <translation> Filtr: </translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Zaznaczone</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Pierwszy</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Ostatni</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Wyczyść</translation>
    </message>
    <message>
        <source>Opening...</source>
        <translation>Otwieranie...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Datalog. Device №: </source>
        <translation>Rejestr danych. Urządzenie nr: </translation>
    </message>
    <message>
        <source>Filtering...</source>
        <translation>Filtrowanie...</translation>
    </message>
    <message>
        <source>Display...</source>
        <translation>Wyświetlanie...</translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation>Pomiar</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>Ładowanie</translation>
    </message>
    <message>
        <source>Power ON/OFF</source>
        <translation>Zasilanie wł./wył.</translation>
    </message>
    <message>
        <source>Battery empty</source>
        <translation>Akumulator rozładowany</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Odblokowanie</translation>
    </message>
    <message>
        <source>Flashlight</source>
        <translation>Latarka</translation>
    </message>
    <message>
        <source>Invalid password</source>
        <translation>Błędne hasło</translation>
    </message>
    <message>
        <source>Setting menu</source>
        <translation>Menu ustawień</translation>
    </message>
    <message>
        <source>Changing password</source>
        <translation>Zmiana hasła</translation>
    </message>
    <message>
        <source>Changing alarms</source>
        <translation>Zmiana progów alarmowych</translation>
    </message>
    <message>
        <source>Changing range</source>
        <translation>Zmiana zakresu</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Ustawienie czasu</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Kalibracja</translation>
    </message>
    <message>
        <source>Connecting to PC</source>
        <translation>Połączenie z PC</translation>
    </message>
    <message>
        <source>Change from PC</source>
        <translation>Zmiana z PC</translation>
    </message>
    <message>
        <source>Change gas settings from PC</source>
        <translation>Zmiana ustawień gazów z PC</translation>
    </message>
    <message>
        <source>This datalog holds no records: the detector&apos;s log was erased or never written.</source>
        <translation>Ten rejestr nie zawiera wpisów: rejestr urządzenia został wyczyszczony lub nigdy nie był zapisany.</translation>
    </message>
    <message>
        <source>No record passes the filter.</source>
        <translation>Żaden wpis nie przechodzi przez filtr.</translation>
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
    <message>
        <source>Window</source>
        <translation>Okno</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Okno</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Kaskadowo</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Sąsiadująco</translation>
    </message>
    <message>
        <source>Ne&amp;xt</source>
        <translation>&amp;Następne</translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation>&amp;Poprzednie</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Zamknij</translation>
    </message>
    <message>
        <source>Close &amp;All</source>
        <translation>Zamknij &amp;wszystkie</translation>
    </message>
    <message>
        <source>A download or a programming run is in progress. Changing the language restarts the program and stops it.
Change the language now?</source>
        <translation>Trwa pobieranie rejestru danych lub programowanie. Zmiana języka uruchamia program ponownie i je przerywa.
Zmienić język teraz?</translation>
    </message>
</context>
<context>
    <name>TPresetForm</name>
    <message>
        <source>The document has no root element</source>
        <translation>Dokument nie ma elementu głównego</translation>
    </message>
    <message>
        <source>The file is larger than 1 MiB and is not a preset</source>
        <translation>Plik jest większy niż 1 MiB i nie jest szablonem</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Zapisz szablon</translation>
    </message>
    <message>
        <source>Open preset</source>
        <translation>Otwórz szablon</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Szablony</translation>
    </message>
    <message>
        <source>Manufacturing</source>
        <translation>Produkcja</translation>
    </message>
    <message>
        <source>Gas settings</source>
        <translation>Ustawienia gazów</translation>
    </message>
    <message>
        <source>Alarm1 Thresold</source>
        <translation>Próg 1</translation>
    </message>
    <message>
        <source>Alarm2 Thresold</source>
        <translation>Próg 2</translation>
    </message>
    <message>
        <source>Bias:</source>
        <translation>Polar.:</translation>
    </message>
    <message>
        <source>CH4</source>
        <translation>CH4</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Dodat.</translation>
    </message>
    <message>
        <source>Bias Negative</source>
        <translation>Ujemna</translation>
    </message>
    <message>
        <source>CO</source>
        <translation>CO</translation>
    </message>
    <message>
        <source>O2</source>
        <translation>O2</translation>
    </message>
    <message>
        <source>H2S</source>
        <translation>H2S</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polski</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Angielski</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Rosyjski</translation>
    </message>
    <message>
        <source>Log interval, sec.:</source>
        <translation>Interwał rejestracji, s:</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Język:</translation>
    </message>
    <message>
        <source> Manufacturing </source>
        <translation> Produkcja </translation>
    </message>
    <message>
        <source>Display Model 2</source>
        <translation>Wyświetlacz model 2</translation>
    </message>
    <message>
        <source>Set Battery Capacity 1850mAh</source>
        <translation>Ustaw pojemność akumulatora 1850 mAh</translation>
    </message>
    <message>
        <source>CO-H2S Sensor Installed</source>
        <translation>Zainstalowany czujnik CO-H2S</translation>
    </message>
    <message>
        <source>Sensor Auto Zero</source>
        <translation>Automatyczne zerowanie czujników</translation>
    </message>
    <message>
        <source>autoincrement</source>
        <translation>autonumeracja</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Uruchom</translation>
    </message>
    <message>
        <source>Production date:</source>
        <translation>Data produkcji:</translation>
    </message>
    <message>
        <source>Start № device:</source>
        <translation>Nr początkowy:</translation>
    </message>
    <message>
        <source> Coef. O2</source>
        <translation> Współczynniki O2</translation>
    </message>
    <message>
        <source>Set default O2 coef. (4OXV)</source>
        <translation>Domyślne wsp. O2 (4OXV)</translation>
    </message>
    <message>
        <source>Set default O2 coef. (O2-A3)</source>
        <translation>Domyślne wsp. O2 (O2-A3)</translation>
    </message>
    <message>
        <source>Set default O2 coef. (S+4OX)</source>
        <translation>Domyślne wsp. O2 (S+4OX)</translation>
    </message>
    <message>
        <source> Coef. CO</source>
        <translation> Współczynniki CO</translation>
    </message>
    <message>
        <source>Set default CO coef. (COAF)</source>
        <translation>Domyślne wsp. CO (COAF)</translation>
    </message>
    <message>
        <source>Set default CO coef. (ZM+4CO)</source>
        <translation>Domyślne wsp. CO (ZM+4CO)</translation>
    </message>
    <message>
        <source>Set default CO coef. (ZM+4DT)</source>
        <translation>Domyślne wsp. CO (ZM+4DT)</translation>
    </message>
    <message>
        <source> Coef. H2S</source>
        <translation> Współczynniki H2S</translation>
    </message>
    <message>
        <source>Set default H2S coef.  (ZM+4DT)</source>
        <translation>Domyślne wsp. H2S (ZM+4DT)</translation>
    </message>
    <message>
        <source> Coef. CHEM3</source>
        <translation> Współczynniki CHEM3</translation>
    </message>
    <message>
        <source>&amp;Open preset</source>
        <translation>&amp;Otwórz szablon</translation>
    </message>
    <message>
        <source>&amp;Save preset</source>
        <translation>&amp;Zapisz szablon</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Wł.</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Wył.</translation>
    </message>
    <message>
        <source>Device removed</source>
        <translation>Urządzenie odłączone</translation>
    </message>
    <message>
        <source>%1: no answer</source>
        <translation>%1: brak odpowiedzi</translation>
    </message>
    <message>
        <source>Set log period</source>
        <translation>Zapis interwału rejestracji</translation>
    </message>
    <message>
        <source>Set language</source>
        <translation>Zapis języka</translation>
    </message>
    <message>
        <source>Set production date</source>
        <translation>Zapis daty produkcji</translation>
    </message>
    <message>
        <source>Set device №</source>
        <translation>Zapis nr urządzenia</translation>
    </message>
    <message>
        <source>Set gas sensors</source>
        <translation>Zapis czujników gazu</translation>
    </message>
    <message>
        <source>Set coef. O2</source>
        <translation>Zapis wsp. O2</translation>
    </message>
    <message>
        <source>Set coef. CO</source>
        <translation>Zapis wsp. CO</translation>
    </message>
    <message>
        <source>Set coef. H2S</source>
        <translation>Zapis wsp. H2S</translation>
    </message>
    <message>
        <source>Set Coef. CHEM3</source>
        <translation>Zapis wsp. CHEM3</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Ustawienie czasu</translation>
    </message>
    <message>
        <source>Clear log</source>
        <translation>Kasowanie rejestru danych</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gotowe</translation>
    </message>
    <message>
        <source>Conversion error!</source>
        <translation>Błąd konwersji!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Alarm2 threshold cannot be below Alarm1</source>
        <translation>Próg alarmowy 2 nie może być niższy niż próg alarmowy 1</translation>
    </message>
</context>
<context>
    <name>TSafeFile</name>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2</source>
        <translation>Nie można zapisać pliku „%1”: %2</translation>
    </message>
</context>
<context>
    <name>ulk::diag::TBattDbgTab</name>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Dodaj</translation>
    </message>
    <message>
        <source>Add a table row at the next answer</source>
        <translation>Dodaj wiersz tabeli przy następnej odpowiedzi</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>Wy&amp;czyść</translation>
    </message>
    <message>
        <source>Clear chart and table</source>
        <translation>Wyczyść wykres i tabelę</translation>
    </message>
    <message>
        <source>&amp;Get</source>
        <translation>&amp;Odczytaj</translation>
    </message>
    <message>
        <source>Get values</source>
        <translation>Odczytaj wartości</translation>
    </message>
    <message>
        <source>&amp;Poll</source>
        <translation>Od&amp;pytuj</translation>
    </message>
    <message>
        <source>Poll battery</source>
        <translation>Odpytuj akumulator cyklicznie</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Zatrzymaj</translation>
    </message>
    <message>
        <source>Stop polling</source>
        <translation>Zatrzymaj odpytywanie</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Eksport</translation>
    </message>
    <message>
        <source>Export the chart picture and the table</source>
        <translation>Eksportuj obraz wykresu i tabelę</translation>
    </message>
    <message>
        <source>E&amp;xport Chart</source>
        <translation>Eksport wy&amp;kresu</translation>
    </message>
    <message>
        <source>Export the chart points</source>
        <translation>Eksportuj punkty wykresu</translation>
    </message>
</context>
<context>
    <name>ulk::diag::TDbgSensorsTab</name>
    <message>
        <source>V. CO</source>
        <translation>Nap. CO</translation>
    </message>
    <message>
        <source>V. O2</source>
        <translation>Nap. O2</translation>
    </message>
    <message>
        <source>V. Temp</source>
        <translation>Nap. temp.</translation>
    </message>
    <message>
        <source>Temp</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>mV.H2S</source>
        <translation>mV H2S</translation>
    </message>
    <message>
        <source>Press, Pa</source>
        <translation>Ciśn., Pa</translation>
    </message>
    <message>
        <source>V.CHEM3</source>
        <translation>Nap. CHEM3</translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation>&amp;Zapisz</translation>
    </message>
    <message>
        <source>Save chart points as CSV</source>
        <translation>Zapisz punkty wykresu jako CSV</translation>
    </message>
    <message>
        <source>Press:</source>
        <translation>Ciśn.:</translation>
    </message>
</context>
<context>
    <name>ulk::diag::TLiveChart</name>
    <message>
        <source>Answers</source>
        <translation>Odpowiedzi</translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation>Odpowiedź %1</translation>
    </message>
</context>
<context>
    <name>ulk::diag::TSensorCmdGroup</name>
    <message>
        <source> MIPEX</source>
        <translation> MIPEX</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Polecenie:</translation>
    </message>
    <message>
        <source>Answer:</source>
        <translation>Odpowiedź:</translation>
    </message>
    <message>
        <source>&amp;Cmd CH4</source>
        <translation>&amp;Polecenie CH4</translation>
    </message>
    <message>
        <source>Send a command to the sensor CH4</source>
        <translation>Wyślij polecenie do czujnika CH4</translation>
    </message>
    <message>
        <source>C&amp;md CO2</source>
        <translation>Po&amp;lecenie CO2</translation>
    </message>
    <message>
        <source>Send a command to the sensor CO2</source>
        <translation>Wyślij polecenie do czujnika CO2</translation>
    </message>
    <message>
        <source>The command is longer than %1 characters and was not sent.</source>
        <translation>Polecenie jest dłuższe niż %1 znaków i nie zostało wysłane.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Błąd!</translation>
    </message>
</context>
<context>
    <name>ulk::diag::TSensorsTab</name>
    <message>
        <source>CHEM3</source>
        <translation>CHEM3</translation>
    </message>
    <message>
        <source>CO2</source>
        <translation>CO2</translation>
    </message>
</context>
</TS>
