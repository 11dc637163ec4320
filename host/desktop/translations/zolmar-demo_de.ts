<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>MemoryImage</name>
    <message>
        <source>Memory images (*.img);;All files (*)</source>
        <translation>Speicherabbilder (*.img);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Memory Image</source>
        <translation>Speicherabbild</translation>
    </message>
    <message>
        <source>The memory was not saved.</source>
        <translation>Der Speicher wurde nicht gesichert.</translation>
    </message>
    <message>
        <source>Open Memory Image</source>
        <translation>Speicherabbild öffnen</translation>
    </message>
    <message>
        <source>Save Memory Image As</source>
        <translation>Speicherabbild speichern unter</translation>
    </message>
    <message>
        <source>The image is opened read-only: what changes in the memory is not written to it. File &gt; Memory &gt; Save Image As... keeps it in another file.</source>
        <translation>Das Abbild ist nur zum Lesen geöffnet: Änderungen im Speicher werden nicht hineingeschrieben. Datei &gt; Speicher &gt; Abbild speichern unter... bewahrt ihn in einer anderen Datei auf.</translation>
    </message>
    <message>
        <source>The memory image &apos;%1&apos; does not hold up: the power-on check repairs its stored results. The file as it was is kept as &apos;%2&apos;.</source>
        <translation>Das Speicherabbild &apos;%1&apos; ist nicht in Ordnung: die Prüfung beim Einschalten repariert seine gespeicherten Ergebnisse. Die Datei, wie sie war, bleibt als &apos;%2&apos; erhalten.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is the memory image in use already</source>
        <translation>&apos;%1&apos; ist bereits das verwendete Speicherabbild</translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not exist</source>
        <translation>&apos;%1&apos; existiert nicht</translation>
    </message>
    <message>
        <source>Open the other image anyway?</source>
        <translation>Das andere Abbild trotzdem öffnen?</translation>
    </message>
    <message>
        <source>Open Demonstration</source>
        <translation>Vorführung öffnen</translation>
    </message>
    <message>
        <source>The demonstration image is not installed (share/zolmar-demo/demo-memory.img beside the program).</source>
        <translation>Das Vorführabbild ist nicht installiert (share/zolmar-demo/demo-memory.img neben dem Programm).</translation>
    </message>
    <message>
        <source>The instrument&apos;s memory is replaced by the demonstration&apos;s: four stored results and three stored setups. It is kept in no image; File &gt; Memory &gt; Save Image As... keeps it.

Continue?</source>
        <translation>Der Speicher des Geräts wird durch den der Vorführung ersetzt: vier gespeicherte Ergebnisse und drei gespeicherte Einstellungen. Er wird in keinem Abbild aufbewahrt; Datei &gt; Speicher &gt; Abbild speichern unter... bewahrt ihn auf.

Fortfahren?</translation>
    </message>
    <message>
        <source>Open the demonstration anyway?</source>
        <translation>Die Vorführung trotzdem öffnen?</translation>
    </message>
    <message>
        <source>memory image &apos;%1&apos; is in use by %2</source>
        <translation>Speicherabbild &apos;%1&apos; wird von %2 verwendet</translation>
    </message>
    <message>
        <source>Clear Memory</source>
        <translation>Speicher leeren</translation>
    </message>
    <message>
        <source>All settings, stored setups and stored results will be lost.

Continue?</source>
        <translation>Alle Einstellungen, gespeicherten Einstellungssätze und Ergebnisse gehen verloren.

Fortfahren?</translation>
    </message>
    <message>
        <source>The program tries again while it runs and when it ends.</source>
        <translation>Das Programm versucht es während des Laufs und am Ende erneut.</translation>
    </message>
    <message>
        <source>(read-only)</source>
        <translation>(nur lesen)</translation>
    </message>
    <message>
        <source>M&amp;emory</source>
        <translation>Spei&amp;cher</translation>
    </message>
    <message>
        <source>&amp;Open Image...</source>
        <translation>Abbild ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Save Image &amp;As...</source>
        <translation>Abbild speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Open &amp;Demonstration</source>
        <translation>&amp;Vorführung öffnen</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>The instrument starts with an empty memory.</source>
        <translation>Das Gerät startet mit leerem Speicher.</translation>
    </message>
    <message>
        <source>Exit anyway?</source>
        <translation>Trotzdem beenden?</translation>
    </message>
</context>
<context>
    <name>Movie</name>
    <message>
        <source>Play Movie</source>
        <translation>Film abspielen</translation>
    </message>
    <message>
        <source>Record Movie</source>
        <translation>Film aufnehmen</translation>
    </message>
    <message>
        <source>Delete Movie</source>
        <translation>Film löschen</translation>
    </message>
    <message>
        <source>Movie Recording</source>
        <translation>Filmaufnahme</translation>
    </message>
    <message>
        <source>Delete existing movie?</source>
        <translation>Vorhandenen Film löschen?</translation>
    </message>
    <message>
        <source>Movie not found</source>
        <translation>Film nicht gefunden</translation>
    </message>
    <message>
        <source>Cannot read the movie file</source>
        <translation>Die Filmdatei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Cannot play the movie file</source>
        <translation>Die Filmdatei kann nicht abgespielt werden</translation>
    </message>
    <message>
        <source>Cannot delete the movie file</source>
        <translation>Die Filmdatei kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Cannot record: cannot write the movie file</source>
        <translation>Aufnahme nicht möglich: die Filmdatei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Recording stopped: cannot write the movie file</source>
        <translation>Aufnahme beendet: die Filmdatei kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>PcKey</name>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Pfeil hoch</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Pfeil runter</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Pfeil links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Pfeil rechts</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
</context>
<context>
    <name>Ui</name>
    <message>
        <source>Demo Display</source>
        <translation>Vorführanzeige</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>LCD, 320 x 240 (*.png)</source>
        <translation>LCD, 320 x 240 (*.png)</translation>
    </message>
    <message>
        <source>Demo Display, 640 x 480 (*.png)</source>
        <translation>Vorführanzeige, 640 x 480 (*.png)</translation>
    </message>
    <message>
        <source>Save Screenshot</source>
        <translation>Bildschirmfoto speichern</translation>
    </message>
    <message>
        <source>The screenshot could not be written: %1.</source>
        <translation>Das Bildschirmfoto konnte nicht geschrieben werden: %1.</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>PC keys</source>
        <translation>PC-Tasten</translation>
    </message>
    <message>
        <source>Digits work on both keyboards.</source>
        <translation>Ziffern gehen auf beiden Tastaturblöcken.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Vorführanzeige</translation>
    </message>
    <message>
        <source>&amp;Movie</source>
        <translation>&amp;Film</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Abspielen</translation>
    </message>
    <message>
        <source>&amp;Record</source>
        <translation>Auf&amp;nehmen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Open Movie...</source>
        <translation>Film ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Save Recording &amp;As...</source>
        <translation>Aufnahme speichern &amp;unter...</translation>
    </message>
    <message>
        <source>A&amp;ttract Mode</source>
        <translation>&amp;Selbstvorführung</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Save &amp;Screenshot...</source>
        <translation>Bildschirm&amp;foto speichern...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;%1x</source>
        <translation>Zoom &amp;%1x</translation>
    </message>
    <message>
        <source>Demo Display 2x</source>
        <translation>Vorführanzeige 2x</translation>
    </message>
    <message>
        <source>Demo Display 3x</source>
        <translation>Vorführanzeige 3x</translation>
    </message>
    <message>
        <source>Demo Display &amp;Full Screen</source>
        <translation>Vorführanzeige &amp;Vollbild</translation>
    </message>
    <message>
        <source>Demo Display Full Screen &amp;On or Off</source>
        <translation>Vorführanzeige Vollbild &amp;ein/aus</translation>
    </message>
    <message>
        <source>Demo Display on &amp;Screen</source>
        <translation>Vorführanzeige auf &amp;Bildschirm</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Keyboard</source>
        <translation>&amp;Tastatur</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>%1 (PC: %2)</source>
        <translation>%1 (PC: %2)</translation>
    </message>
    <message>
        <source>Movies (*.dat);;All files (*)</source>
        <translation>Filme (*.dat);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>A recording is running: stop it with File &gt; Movie &gt; Record first.</source>
        <translation>Eine Aufnahme läuft: zuerst mit Datei &gt; Film &gt; Aufnehmen beenden.</translation>
    </message>
    <message>
        <source>Cannot play &apos;%1&apos;: %2.</source>
        <translation>&apos;%1&apos; kann nicht abgespielt werden: %2.</translation>
    </message>
    <message>
        <source>Open Movie</source>
        <translation>Film öffnen</translation>
    </message>
    <message>
        <source>Save Recording As</source>
        <translation>Aufnahme speichern unter</translation>
    </message>
    <message>
        <source>There is no recording to save: %1.</source>
        <translation>Es gibt keine Aufnahme zum Speichern: %1.</translation>
    </message>
    <message>
        <source>The recording could not be saved: %1.</source>
        <translation>Die Aufnahme konnte nicht gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no longer there.</source>
        <translation>&apos;%1&apos; ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>Menü &amp;leeren</translation>
    </message>
    <message>
        <source>Screen &amp;%1 (%2 x %3)</source>
        <translation>Bildschirm &amp;%1 (%2 x %3)</translation>
    </message>
    <message>
        <source>Open Memory Image</source>
        <translation>Speicherabbild öffnen</translation>
    </message>
    <message>
        <source>Replace the instrument&apos;s memory with the memory image &apos;%1&apos;?

The memory in use is written to its own image first, if it has one.</source>
        <translation>Den Speicher des Geräts durch das Speicherabbild &apos;%1&apos; ersetzen?

Der verwendete Speicher wird zuvor in sein eigenes Abbild geschrieben, falls er eines hat.</translation>
    </message>
    <message>
        <source>Play Movie</source>
        <translation>Film abspielen</translation>
    </message>
    <message>
        <source>Time Domain Reflectometer</source>
        <translation>Zeitbereichsreflektometer</translation>
    </message>
    <message>
        <source>Demo program</source>
        <translation>Vorführprogramm</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>A&amp;ttract Mode (after %1 s)</source>
        <translation>&amp;Selbstvorführung (nach %1 s)</translation>
    </message>
</context>
</TS>
