<?xml version="1.0" encoding="iso-8859-1"?>
<!-- Who to call: phone, cellular phone and e-mail by last name. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="iso-8859-1" indent="no"
              doctype-public="-//W3C//DTD HTML 4.01//EN"/>
  <!-- The placeholder player (id -1) of an empty report data file is no player. -->
  <xsl:variable name="players" select="document/players/player[normalize-space(information/id) != '-1']"/>
  <xsl:template match="/">
    <html>
      <head>
        <title>Phone list</title>
        <style type="text/css">
@page { size: A4; margin: 14mm 12mm; }
body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; font-size: 9.5pt; color: #1d2733;
       background: #ffffff; margin: 0 auto; padding: 6mm 4mm; max-width: 186mm; }
h1 { font-size: 17pt; margin: 0; color: #0b5563; letter-spacing: .01em; }
.sub { color: #5a6b7d; font-size: 8.5pt; margin: 1mm 0 5mm; padding-bottom: 2mm;
        border-bottom: 2px solid #0b5563; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; }
/* A long list comes in parts of equal columns; the browser lays out only the parts in
   view (and every part when printing), so a list of many thousands shows at once. */
.part { content-visibility: auto; contain-intrinsic-size: auto 6000px; }
th:nth-child(1), td:nth-child(1) { width: 31%; }
th:nth-child(4), td:nth-child(4) { width: 37%; }
th:nth-child(2), td:nth-child(2), th:nth-child(3), td:nth-child(3) { width: 16%; }
td { overflow-wrap: anywhere; }
th { text-align: left; font-size: 7.5pt; text-transform: uppercase; letter-spacing: .05em;
      color: #0b5563; border-bottom: 1.5px solid #0b5563; padding: 1.2mm 1.5mm; }
td { padding: 1.2mm 1.5mm; border-bottom: 0.5px solid #d5dbe3; vertical-align: top; }
tr { page-break-inside: avoid; }
.name { font-weight: bold; }
.nick { color: #5a6b7d; font-style: italic; }
.num { text-align: right; width: 8mm; color: #0b5563; font-weight: bold; }
.muted { color: #7a8796; }
.empty { margin: 10mm 0; color: #7a8796; font-style: italic; }
.foot { margin-top: 6mm; font-size: 7.5pt; color: #7a8796; }
td.tel { white-space: nowrap; font-variant-numeric: tabular-nums; }
        </style>
      </head>
      <body>
        <h1>Phone list</h1>
        <div class="sub"><xsl:value-of select="count($players)"/> players &#183; as of <xsl:value-of select="normalize-space(document/documentinformation/created/date-and-time)"/></div>
        <xsl:choose>
          <xsl:when test="count($players) = 0">
            <p class="empty">No players are chosen for reports yet. Use "Change The Active Data..." to choose them.</p>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="body"/>
          </xsl:otherwise>
        </xsl:choose>
        <div class="foot">Printed from Palvane</div>
      </body>
    </html>
  </xsl:template>
  <xsl:template name="body">

    <table>
      <tr><th>Name</th><th>Phone</th><th>Cellular</th><th>E-mail</th></tr>
    </table>
    <div class="part"><table>
      <xsl:for-each select="$players"><xsl:sort select="translate(normalize-space(name/lastname), '&amp;#', '~~')"/><xsl:sort select="translate(normalize-space(name/firstname), '&amp;#', '~~')"/>
        <!-- A new part every 250 rows: the sorted order is only known here, so the part's
             end and the next one's start are written as they stand. -->
        <xsl:if test="position() mod 250 = 1 and position() != 1">
          <xsl:text disable-output-escaping="yes">&lt;/table&gt;&lt;/div&gt;&lt;div class="part"&gt;&lt;table&gt;</xsl:text>
        </xsl:if>
        <tr>
          <td><xsl:call-template name="fullname"/></td>
          <td class="tel"><xsl:call-template name="v"><xsl:with-param name="of" select="contact/phonenumber"/></xsl:call-template></td>
          <td class="tel"><xsl:call-template name="v"><xsl:with-param name="of" select="contact/cellularphone"/></xsl:call-template></td>
          <td><xsl:call-template name="v"><xsl:with-param name="of" select="contact/email"/></xsl:call-template></td>
        </tr>
      </xsl:for-each>
    </table></div>
  </xsl:template>

  <!-- Text values carry character references (&#0197;) that must reach the page as such. -->
  <xsl:template name="v">
    <xsl:param name="of"/>
    <xsl:value-of select="normalize-space($of)" disable-output-escaping="yes"/>
  </xsl:template>
  <xsl:template name="fullname">
    <span class="name"><xsl:call-template name="v"><xsl:with-param name="of" select="name/lastname"/></xsl:call-template>, <xsl:call-template name="v"><xsl:with-param name="of" select="name/firstname"/></xsl:call-template><xsl:if test="normalize-space(name/middlename)"><xsl:text> </xsl:text><xsl:call-template name="v"><xsl:with-param name="of" select="name/middlename"/></xsl:call-template></xsl:if></span>
  </xsl:template>
  <xsl:template name="cityline">
    <xsl:call-template name="v"><xsl:with-param name="of" select="address/zipcode"/></xsl:call-template><xsl:text> </xsl:text><xsl:call-template name="v"><xsl:with-param name="of" select="address/city"/></xsl:call-template><xsl:if test="normalize-space(address/state)"><xsl:text>, </xsl:text><xsl:call-template name="v"><xsl:with-param name="of" select="address/state"/></xsl:call-template></xsl:if>
  </xsl:template>
  <xsl:template name="born">
    <xsl:variable name="d" select="normalize-space(information/dateofbirth)"/>
    <xsl:if test="substring($d, 1, 4) != '0000' and string-length($d) = 10">
      <xsl:value-of select="concat(number(substring($d, 9, 2)), ' ')"/>
      <xsl:call-template name="month"><xsl:with-param name="m" select="number(substring($d, 6, 2))"/></xsl:call-template>
      <xsl:value-of select="concat(' ', substring($d, 1, 4))"/>
    </xsl:if>
  </xsl:template>
  <xsl:template name="month">
    <xsl:param name="m"/>
    <xsl:value-of select="substring('January  February March    April    May      June     July     August   SeptemberOctober  November December ', ($m - 1) * 9 + 1, 9)"/>
  </xsl:template>
</xsl:stylesheet>
